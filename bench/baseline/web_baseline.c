/* The baseline of the web build's benchmarks: the least a program of that
   build can do and still show kvadrat's prompt. It is linked as kvadrat is,
   with the same host (src/platform/web/web_host.js), and runs on the same
   page; it writes the prompt and ends. */
#include <stddef.h>

int kvadrat_host_write(int descriptor, const char* bytes, size_t count, int* error_number,
                       int* host_number);
void kvadrat_host_end(int status);

int main(void) {
  static const char kPrompt[] = "Zadejte a,b,c:";
  int error_number = 0;
  int host_number = 0;
  kvadrat_host_write(1, kPrompt, sizeof kPrompt - 1, &error_number, &host_number);
  kvadrat_host_end(0);
  return 0;
}
