/* Records every name made in the given folders while it runs:
 *
 *   name_watch OUT DIR...
 *
 * Each name created in, or renamed into, one of the folders is appended to
 * OUT as DIR/NAME, one a line, as it comes (a file that lives only a moment,
 * a "~" copy or a backup, is seen too).  Prints "watching" once every folder
 * is watched; runs until it is ended by a signal.  Exit code 1 when a folder
 * cannot be watched, 2 for a wrong command line.  (A host program of the
 * end-to-end scenarios, built by them with cc.) */
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: name_watch OUT DIR...\n");
        return 2;
    }
    FILE *out = fopen(argv[1], "a");
    int fd = inotify_init();
    if (!out || fd < 0) return 1;
    int count = argc - 2;
    int *watches = calloc(count, sizeof *watches);
    for (int i = 0; i < count; ++i) {
        watches[i] = inotify_add_watch(fd, argv[i + 2], IN_CREATE | IN_MOVED_TO);
        if (watches[i] < 0) {
            fprintf(stderr, "name_watch: cannot watch %s\n", argv[i + 2]);
            return 1;
        }
    }
    printf("watching\n");
    fflush(stdout);
    char buffer[64 * (sizeof(struct inotify_event) + NAME_MAX + 1)];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return 1;
        for (char *p = buffer; p < buffer + got;) {
            const struct inotify_event *event = (const struct inotify_event *)p;
            for (int i = 0; i < count; ++i)
                if (event->wd == watches[i] && event->len) fprintf(out, "%s/%s\n", argv[i + 2], event->name);
            fflush(out);
            p += sizeof(struct inotify_event) + event->len;
        }
    }
}
