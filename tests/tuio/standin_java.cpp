// Stands in for a java runtime in tests: its name holds "java", its arguments are whatever the
// test gives. It says when it runs and waits until its input closes, so it never outlives the
// test that started it.

#include <unistd.h>

int main()
{
    if (::write(1, "ready\n", 6) != 6)
        return 1;
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
    return 0;
}
