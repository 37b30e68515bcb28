/* The floor for a whole-process run of a command-line option: a program
   that only starts and exits. */
int main(void) {
    return 0;
}
