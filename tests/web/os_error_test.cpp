// The web build translates the error numbers of Node.js's failed calls, passed
// on by name as <cerrno> numbers them here, with the translation of the POSIX
// layer: the same checks and the same table hold.
#include "posix/os_error_test.cpp"
