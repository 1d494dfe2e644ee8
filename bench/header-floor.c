/* header-floor FOLDER...: the least a program can do to read the header of every book of a pen's
 * book folder: list it, then open each file, read its first 1,024 bytes and close it. Prints the
 * number of files read and the bytes they gave. */
#define _DEFAULT_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    char buffer[1024];
    long files = 0;
    long long bytes = 0;
    for (int i = 1; i < argc; ++i) {
        DIR* dir = opendir(argv[i]);
        if (!dir) {
            perror(argv[i]);
            return 1;
        }
        const int dirFd = dirfd(dir);
        struct dirent* entry;
        while ((entry = readdir(dir)) != NULL) {
            if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
                continue;
            const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0)
                bytes += n;
            close(fd);
            ++files;
        }
        closedir(dir);
    }
    printf("%ld files, %lld bytes\n", files, bytes);
    return 0;
}
