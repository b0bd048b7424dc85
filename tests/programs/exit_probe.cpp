// Ends the way it is told, so that the rig's rerun rule can be checked
// against a real crash of Windows code:
//   exit_probe crash   an access violation, left to Windows' handling
//   exit_probe fail    prints a test failure and exits with 1
//   exit_probe ok      prints a result and exits with 0
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const char* how = argc > 1 ? argv[1] : "ok";
    std::printf("exit_probe %s\n", how);
    std::fflush(stdout);
    if (std::strcmp(how, "crash") == 0) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (std::strcmp(how, "fail") == 0) {
        std::printf("[  FAILED  ] ExitProbe.Fails\n");
        return 1;
    }
    return 0;
}
