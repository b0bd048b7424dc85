/* Kills a process with SIGKILL at a moment of a file replacement that it
 * is making, seen from outside through the file system.
 *
 *   kill_at PID FOLDER NAME EVENT AMOUNT DELAY_US [TIMEOUT_S [SHOWN]]
 *
 * The temporary copy is FOLDER/~NAME.  EVENT is one of
 *   gone   the copy existed and is gone (the move into NAME happened)
 *   size   the copy holds at least AMOUNT bytes (0: as soon as it exists)
 * The process is killed DELAY_US microseconds after the event.  It is
 * stopped first (SIGSTOP, every thread), so that what the file system shows
 * of FOLDER/~SHOWN and FOLDER/SHOWN (default NAME) is read at the very moment
 * of the kill; one line prints it, -1 for a file that is not there:
 *   killed: ~SHOWN COPY-BYTES, SHOWN TARGET-BYTES
 * Exit code 0 after a kill, 1 when the process ended first, 2 when the event
 * did not come within TIMEOUT_S seconds (default 300), 3 for a wrong command
 * line, 4 when the process could not be stopped.
 * (A host program of the end-to-end scenarios, built by them with cc.) */
#include <dirent.h>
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

/* Every thread of the process is stopped (state T in /proc). */
static int all_stopped(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR *tasks = opendir(path);
    if (!tasks) return 0;
    int stopped = 1, seen = 0;
    struct dirent *task;
    while ((task = readdir(tasks)) != NULL) {
        if (task->d_name[0] == '.') continue;
        char stat_path[512], line[512];
        snprintf(stat_path, sizeof stat_path, "%s/%s/stat", path, task->d_name);
        FILE *f = fopen(stat_path, "r");
        if (!f) continue; /* a thread that has just ended */
        const char *state = NULL;
        if (fgets(line, sizeof line, f)) {
            const char *paren = strrchr(line, ')');
            if (paren && paren[1] == ' ') state = paren + 2;
        }
        fclose(f);
        ++seen;
        if (!state || (*state != 'T' && *state != 't')) stopped = 0;
    }
    closedir(tasks);
    return seen > 0 && stopped;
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
    const char *shown = argc > 8 ? argv[8] : argv[3];
    char copy[4096], target[4096], shownCopy[4096], shownTarget[4096];
    snprintf(copy, sizeof copy, "%s/~%s", argv[2], argv[3]);
    snprintf(target, sizeof target, "%s/%s", argv[2], argv[3]);
    snprintf(shownCopy, sizeof shownCopy, "%s/~%s", argv[2], shown);
    snprintf(shownTarget, sizeof shownTarget, "%s/%s", argv[2], shown);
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
    if (kill(pid, SIGSTOP) != 0) return 1;
    const double stopping = now();
    while (!all_stopped(pid)) {
        if (now() - stopping > 5) {
            kill(pid, SIGKILL);
            return 4;
        }
        nanosleep(&step, NULL);
    }
    const long long copySize = size_of(shownCopy), targetSize = size_of(shownTarget);
    if (kill(pid, SIGKILL) != 0) return 1;
    printf("killed: ~%s %lld, %s %lld\n", shown, copySize, shown, targetSize);
    return 0;
}
