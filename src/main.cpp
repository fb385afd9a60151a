// The player's entry point: the whole program is the start road in the shell.
#include "shell/app.h"

int main() { return program_start(); }
