int main() { return 1; }  // placeholder until the program lands
