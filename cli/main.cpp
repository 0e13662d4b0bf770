#include <cstdio>

int main()
{
    std::puts("sondrel-cli");
    return 0;
}
