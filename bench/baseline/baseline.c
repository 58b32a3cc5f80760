/* The floor for a whole run: the same dialogue written plainly with C stdio,
   statically linked. Only the benchmark uses it. */
#include <math.h>
#include <stdio.h>

static void skip_line(void) {
  int ch;
  while ((ch = getchar()) != EOF && ch != '\n') {
  }
}

int main(void) {
  double a = 0, b = 0, c = 0;
  printf("Zadejte a,b,c:");
  fflush(stdout);
  if (scanf("%lf %lf %lf", &a, &b, &c) != 3) {
    printf("EInOutError: Invalid numeric input\r\n");
    return 0;
  }
  skip_line();
  if (a != 0) {
    long double d = (long double)b * b - 4.0L * a * c;
    if (d < 0) {
      long double re = -b / (2.0L * a), im = sqrtl(-d) / (2.0L * a);
      printf("x1 = %8.3Lf + i%8.3Lf\r\nx2 = %8.3Lf - i%8.3Lf\r\n", re, im, re, im);
    } else if (d == 0) {
      printf("x = %8.3Lf\r\n", -b / (2.0L * a));
    } else {
      printf("x1 = %8.3Lf\r\nx2 = %8.3Lf\r\n", (sqrtl(d) - b) / (2.0L * a),
             (-b - sqrtl(d)) / (2.0L * a));
    }
  } else if (b != 0) {
    printf("%8.3Lf\r\n", -(long double)c / b);
  } else {
    printf(c != 0 ? "zadne x\r\n" : "kazde x\r\n");
  }
  skip_line();
  return 0;
}
