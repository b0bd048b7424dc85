/* Kills a process with SIGKILL a chosen time after a file system event that
 * its work makes, seen from outside:
 *
 *   kill_on PID PATH EVENT DELAY_US [TIMEOUT_S]
 *
 * EVENT is one of
 *   gone     PATH does not exist
 *   changed  PATH is no longer the file it was when watching began: missing,
 *            another file (inode), or another size or modification time
 *   new      PATH exists and is another file than when watching began (made
 *            anew; a missing PATH is not yet the event)
 * The process is killed DELAY_US microseconds after the event.  Prints one
 * line: the event, when it came, and how long after it the kill was made.
 * Exit code 0 after a kill, 1 when the process ended first, 2 when the event
 * did not come within TIMEOUT_S seconds (default 300), 3 for a wrong command
 * line.  (A host program of the end-to-end scenarios, built by them with cc.) */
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

struct identity {
    int exists;
    dev_t dev;
    ino_t ino;
    off_t size;
    struct timespec mtime;
};

static struct identity identify(const char *path) {
    struct identity id;
    struct stat st;
    memset(&id, 0, sizeof id);
    if (stat(path, &st) != 0) return id;
    id.exists = 1;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime = st.st_mtim;
    return id;
}

static int same(const struct identity *a, const struct identity *b) {
    return a->exists == b->exists && a->dev == b->dev && a->ino == b->ino && a->size == b->size &&
           a->mtime.tv_sec == b->mtime.tv_sec && a->mtime.tv_nsec == b->mtime.tv_nsec;
}

int main(int argc, char **argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: kill_on PID PATH gone|changed|new DELAY_US [TIMEOUT_S]\n");
        return 3;
    }
    const pid_t pid = (pid_t)atol(argv[1]);
    const char *path = argv[2], *event = argv[3];
    const long delay = atol(argv[4]);
    const double timeout = argc > 5 ? atof(argv[5]) : 300;
    enum { GONE, CHANGED, NEW } kind;
    if (strcmp(event, "gone") == 0) kind = GONE;
    else if (strcmp(event, "changed") == 0) kind = CHANGED;
    else if (strcmp(event, "new") == 0) kind = NEW;
    else return 3;

    const struct identity first = identify(path);
    const struct timespec step = {0, 100000}; /* 0.1 ms */
    const double start = now();
    for (;;) {
        if (kill(pid, 0) != 0 && errno == ESRCH) return 1;
        const struct identity id = identify(path);
        if (kind == GONE ? !id.exists : kind == CHANGED ? !same(&id, &first) : id.exists && !same(&id, &first))
            break;
        if (now() - start > timeout) return 2;
        nanosleep(&step, NULL);
    }
    const double seen = now();
    if (delay > 0) {
        const struct timespec wait = {delay / 1000000, (delay % 1000000) * 1000};
        nanosleep(&wait, NULL);
    }
    if (kill(pid, SIGKILL) != 0) return 1;
    printf("%s %s %.3f s after watching began, killed %ld us after it\n", path, event, seen - start,
           (long)((now() - seen) * 1e6));
    return 0;
}
