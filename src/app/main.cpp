#include <cstdio>
int main() { std::puts("gloop"); return 0; }
