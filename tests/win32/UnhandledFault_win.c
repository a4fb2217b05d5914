/* Faults with no handler anywhere. Under the test wrapper the program must end at once with the
   access violation's exit code instead of waiting for a debugger. */
int main(void) {
  volatile int* nowhere = 0;
  *nowhere = 1;
  return 0;
}
