// The player's entry point.
int main() { return 0; }
