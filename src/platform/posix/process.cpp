#include "platform/process.h"

#include <unistd.h>

namespace kvadrat::platform {

void EndProcess(int status) {
  _exit(status);
}

}  // namespace kvadrat::platform
