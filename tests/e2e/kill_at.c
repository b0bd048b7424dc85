/* Kills a process with SIGKILL at a moment of a file replacement that it
 * is making, seen from outside through the file system.
 *
 *   kill_at PID FOLDER NAME EVENT AMOUNT DELAY_US [TIMEOUT_S]
 *
 * The temporary copy is FOLDER/~NAME.  EVENT is one of
 *   gone   the copy existed and is gone (the move into NAME happened)
 *   size   the copy holds at least AMOUNT bytes (0: as soon as it exists)
 * The process is killed DELAY_US microseconds after the event.  Prints one
 * line with what the file system showed at the kill.  Exit code 0 after a
 * kill, 1 when the process ended first, 2 when the event did not come within
 * TIMEOUT_S seconds (default 300), 3 for a wrong command line.
 * (A host program of the end-to-end scenarios, built by them with cc.) */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static long long size_of(const char *path) {
    struct stat st;
    return stat(path, &st) == 0 ? (long long)st.st_size : -1;
}

int main(int argc, char **argv) {
    if (argc < 7) {
        fprintf(stderr, "usage: kill_at PID FOLDER NAME gone|size AMOUNT DELAY_US [TIMEOUT_S]\n");
        return 3;
    }
    const pid_t pid = (pid_t)atol(argv[1]);
    const char *event = argv[4];
    const long long amount = atoll(argv[5]);
    const long delay = atol(argv[6]);
    const double timeout = argc > 7 ? atof(argv[7]) : 300;
    char copy[4096], target[4096];
    snprintf(copy, sizeof copy, "%s/~%s", argv[2], argv[3]);
    snprintf(target, sizeof target, "%s/%s", argv[2], argv[3]);
    const int gone = strcmp(event, "gone") == 0;
    if (!gone && strcmp(event, "size") != 0) return 3;

    const struct timespec step = {0, 100000}; /* 0.1 ms */
    const double start = now();
    int seen = 0;
    for (;;) {
        if (kill(pid, 0) != 0 && errno == ESRCH) return 1;
        const long long size = size_of(copy);
        if (size >= 0) seen = 1;
        if (gone ? (seen && size < 0) : size >= amount) break;
        if (now() - start > timeout) return 2;
        nanosleep(&step, NULL);
    }
    if (delay > 0) {
        const struct timespec wait = {delay / 1000000, (delay % 1000000) * 1000};
        nanosleep(&wait, NULL);
    }
    const long long copySize = size_of(copy), targetSize = size_of(target);
    if (kill(pid, SIGKILL) != 0) return 1;
    printf("killed: ~%s %lld bytes, %s %lld bytes\n", argv[3], copySize, argv[3], targetSize);
    return 0;
}
