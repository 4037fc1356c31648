/* dbfbench: plain C lower bounds on a dBase III table of items, for the benchmarks to compare
 * the engine with. Each command does the least a program must do for the same result.
 *
 *   dbfbench parse FILE          read and trim every field of every live record
 *   dbfbench csv FILE            the live records as UTF-8 CSV (header of field names) on stdout
 *   dbfbench sort FILE cat|cib   stable order of the live records by UPPER(LEFT(Category,80))
 *                                or UPPER(LEFT(Category+Item+Brand,80))
 *   dbfbench filter FILE         count of live records whose Brand contains "sony", any case
 *   dbfbench mem                 memory copy bandwidth
 *
 * Build: gcc -O2 -o dbfbench dbfbench.c
 */
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Bound of the fixed `fields` array in `struct table`; `load` stops with an error rather than
   write past it when the header describes more columns. */
#define MAX_FIELDS 255

/* One column as read from its 32-byte descriptor. `offset` counts from the start of the record,
   where byte 0 is the deletion flag, so the first field always has offset 1. */
struct field {
    char name[12];
    char type;
    unsigned offset;
    unsigned length;
};

/* The whole file held in memory, plus the header values. `count` starts as the header's record
   count and is lowered by `load` to the number of whole records the file really holds. */
struct table {
    unsigned char *bytes;
    size_t size;
    uint32_t count;
    unsigned header_length;
    unsigned record_length;
    int field_count;
    struct field fields[MAX_FIELDS];
};

/* Never returns: it exits with status 2, the same status as the usage error in main. When detail
   is null the ": " separator is left out too, giving for example "dbfbench: out of memory". */
static void fail(const char *what, const char *detail) {
    fprintf(stderr, "dbfbench: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    exit(2);
}

/* The file is read whole with a loop because read may return fewer bytes than asked for. A zero
   return before the end counts as a short read, not as success. */
static void load(const char *path, struct table *t) {
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        fail(path, strerror(errno));
    struct stat st;
    if (fstat(fd, &st) != 0)
        fail(path, strerror(errno));
    t->size = (size_t)st.st_size;
    /* malloc(0) may return null, which would be taken for out of memory. Asking for one byte
       avoids that, and the size check below then rejects the empty file. */
    t->bytes = malloc(t->size ? t->size : 1);
    if (!t->bytes)
        fail("out of memory", NULL);
    size_t done = 0;
    while (done < t->size) {
        ssize_t got = read(fd, t->bytes + done, t->size - done);
        if (got <= 0)
            fail(path, got < 0 ? strerror(errno) : "short read");
        done += (size_t)got;
    }
    close(fd);
    /* The fixed header is 32 bytes and descriptors start at offset 32, so a file shorter than 33
       bytes cannot hold even the descriptor terminator. */
    if (t->size < 33)
        fail(path, "not a dBase table");
    const unsigned char *h = t->bytes;
    /* Little-endian fields: bytes 4–7 hold the record count, 8–9 the header length and 10–11 the
       record length. For example, h[8]=0x41 and h[9]=0x01 give a header length of 0x141 = 321. */
    t->count = (uint32_t)h[4] | (uint32_t)h[5] << 8 | (uint32_t)h[6] << 16 | (uint32_t)h[7] << 24;
    t->header_length = h[8] | h[9] << 8;
    t->record_length = h[10] | h[11] << 8;
    /* Starts at 1 to step over the deletion flag byte that each record begins with. */
    unsigned offset = 1;
    t->field_count = 0;
    /* Descriptors are 32 bytes apart. The loop ends at the 0x0d terminator or when the next
       descriptor would pass header_length. With header_length 97, the descriptors at 32 and 64 are
       read, and 96 is not (96+32 > 97). */
    for (unsigned at = 32; at + 32 <= t->header_length && h[at] != 0x0d; at += 32) {
        if (t->field_count == MAX_FIELDS)
            fail(path, "too many fields");
        struct field *f = &t->fields[t->field_count++];
        /* Names are copied as 11 bytes and terminated at byte 11, so a name that fills all 11
           bytes is still a C string. */
        memcpy(f->name, h + at, 11);
        f->name[11] = 0;
        f->type = (char)h[at + 11];
        /* The length comes from a single byte, so each field is 0 to 255 bytes long. */
        f->length = h[at + 16];
        f->offset = offset;
        offset += f->length;
    }
    /* The field lengths plus the flag byte must add up to record_length. A zero record length is
       rejected here, before it would be used as a divisor. */
    if (offset != t->record_length || t->record_length == 0)
        fail(path, "the fields do not fill the record");
    /* Keeps only the whole records the file holds. A 321-byte header, 100-byte records and a file
       of 1071 bytes give room = 750 / 100 = 7, so a header claiming 10 records is cut to 7. */
    size_t room = (t->size - t->header_length) / t->record_length;
    if (room < t->count)
        t->count = (uint32_t)room;
}

/* There is no bounds check; every caller keeps n below count, which load has already limited to
   the file. */
static const unsigned char *record(const struct table *t, uint32_t n) {
    return t->bytes + t->header_length + (size_t)n * t->record_length;
}

/* Names are matched case-insensitively. A missing name ends the program through fail, so callers
   never receive -1. */
static int find_field(const struct table *t, const char *name) {
    for (int i = 0; i < t->field_count; ++i)
        if (strcasecmp(t->fields[i].name, name) == 0)
            return i;
    fail("no such field", name);
    return -1;
}

/* The trimmed bytes of a field: begin and length. */
static void trimmed(const unsigned char *rec, const struct field *f, const unsigned char **begin,
                    unsigned *length) {
    /* Trailing spaces and NUL bytes are dropped, and leading spaces only. For example, "  ab \0"
       loses the NUL and the space at the end, then the two spaces at the front, leaving begin at
       'a' and length 2. */
    const unsigned char *b = rec + f->offset;
    unsigned n = f->length;
    while (n > 0 && (b[n - 1] == ' ' || b[n - 1] == 0))
        --n;
    while (n > 0 && *b == ' ') {
        ++b;
        --n;
    }
    *begin = b;
    *length = n;
}

/* Walks every field of every live record through trimmed and sums the trimmed lengths. The total
   goes to stderr, leaving stdout empty. */
static int cmd_parse(const struct table *t) {
    unsigned long long total = 0;
    for (uint32_t n = 0; n < t->count; ++n) {
        const unsigned char *rec = record(t, n);
        /* An asterisk in the flag byte marks a deleted record. Every command skips such records. */
        if (rec[0] == '*')
            continue;
        for (int i = 0; i < t->field_count; ++i) {
            const unsigned char *b;
            unsigned len;
            trimmed(rec, &t->fields[i], &b, &len);
            total += len;
        }
    }
    fprintf(stderr, "%llu bytes of values\n", total);
    return 0;
}

/* Code page 1252 to UTF-8: the bytes 0x80 to 0x9F that differ from Latin-1. */
static const uint16_t cp1252_high[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

/* A 1 MiB staging buffer for CSV output. It is written out when the next put would overflow it and
   once at the end of cmd_csv. */
static char out_buffer[1 << 20];
static size_t out_used;

static void flush_out(void) {
    fwrite(out_buffer, 1, out_used, stdout);
    out_used = 0;
}

/* Each caller in this file passes at most 11 bytes (a field name), so one flush always makes room. */
static void put(const void *bytes, size_t n) {
    if (out_used + n > sizeof out_buffer)
        flush_out();
    memcpy(out_buffer + out_used, bytes, n);
    out_used += n;
}

/* Writes one- to three-byte UTF-8 for code points below 0x10000. For example, byte 0xE9 becomes
   0xC0|3 = 0xC3 followed by 0x80|0x29 = 0xA9. */
static void put_utf8(unsigned code) {
    unsigned char b[3];
    if (code < 0x80) {
        b[0] = (unsigned char)code;
        put(b, 1);
    } else if (code < 0x800) {
        b[0] = (unsigned char)(0xC0 | code >> 6);
        b[1] = (unsigned char)(0x80 | (code & 0x3F));
        put(b, 2);
    } else {
        b[0] = (unsigned char)(0xE0 | code >> 12);
        b[1] = (unsigned char)(0x80 | (code >> 6 & 0x3F));
        b[2] = (unsigned char)(0x80 | (code & 0x3F));
        put(b, 3);
    }
}

static void put_value(const unsigned char *b, unsigned len, char type) {
    /* Only an 8-byte D value gets dashes. A blank date trims to length 0, takes the general path
       below and writes nothing. */
    if (type == 'D' && len == 8) { /* YYYYMMDD as YYYY-MM-DD */
        put(b, 4);
        put("-", 1);
        put(b + 4, 2);
        put("-", 1);
        put(b + 6, 2);
        return;
    }
    /* A value is quoted only if it holds a comma, a quote, CR or LF, and inner quotes are doubled.
       For example, a"b is written as "a""b". */
    int quote = 0;
    for (unsigned i = 0; i < len; ++i)
        if (b[i] == ',' || b[i] == '"' || b[i] == '\n' || b[i] == '\r')
            quote = 1;
    if (quote)
        put("\"", 1);
    /* Bytes below 0x80 are copied unchanged. Bytes 0x80–0x9F go through the table, and bytes
       0xA0–0xFF are used as the code point of the same value. */
    for (unsigned i = 0; i < len; ++i) {
        unsigned c = b[i];
        if (c == '"')
            put("\"\"", 2);
        else if (c < 0x80)
            put(&b[i], 1);
        else
            put_utf8(c < 0xA0 ? cp1252_high[c - 0x80] : c);
    }
    if (quote)
        put("\"", 1);
}

/* Writes a header row of field names, then one LF-ended line per live record with the trimmed
   values. The final flush_out is needed because put only writes when the buffer fills. */
static int cmd_csv(const struct table *t) {
    for (int i = 0; i < t->field_count; ++i) {
        if (i)
            put(",", 1);
        put(t->fields[i].name, strlen(t->fields[i].name));
    }
    put("\n", 1);
    for (uint32_t n = 0; n < t->count; ++n) {
        const unsigned char *rec = record(t, n);
        if (rec[0] == '*')
            continue;
        for (int i = 0; i < t->field_count; ++i) {
            const unsigned char *b;
            unsigned len;
            trimmed(rec, &t->fields[i], &b, &len);
            if (i)
                put(",", 1);
            put_value(b, len, t->fields[i].type);
        }
        put("\n", 1);
    }
    flush_out();
    return 0;
}

/* Points into the packed key buffer. The record number serves as the tie-breaker. */
struct sort_entry {
    const unsigned char *key;
    uint32_t number;
};

/* Kept at file scope because qsort's comparator receives no context. cmd_sort sets it before
   calling qsort. */
static unsigned key_length;

/* Keys are compared bytewise as unsigned bytes, with ties broken by record number. Since record
   numbers are unique, qsort yields the same order a stable sort would. */
static int compare_entries(const void *a, const void *b) {
    const struct sort_entry *x = a, *y = b;
    int c = memcmp(x->key, y->key, key_length);
    if (c)
        return c;
    return x->number < y->number ? -1 : x->number > y->number; /* stable */
}

static int cmd_sort(const struct table *t, const char *which) {
    int parts[3];
    int part_count;
    if (strcmp(which, "cat") == 0) {
        parts[0] = find_field(t, "Category");
        part_count = 1;
    } else if (strcmp(which, "cib") == 0) {
        parts[0] = find_field(t, "Category");
        parts[1] = find_field(t, "Item");
        parts[2] = find_field(t, "Brand");
        part_count = 3;
    } else {
        fail("sort takes cat or cib", which);
        return 2;
    }
    /* The key length is the sum of the field lengths, capped at 80. For example, Category 40 +
       Item 60 + Brand 30 = 130 is cut to 80: all of Category, the first 40 bytes of Item, and no
       Brand. */
    key_length = 0;
    for (int p = 0; p < part_count; ++p)
        key_length += t->fields[parts[p]].length;
    if (key_length > 80)
        key_length = 80;
    /* The +1 keeps both allocation sizes nonzero when count is 0. */
    unsigned char *keys = malloc((size_t)t->count * key_length + 1);
    struct sort_entry *entries = malloc(((size_t)t->count + 1) * sizeof *entries);
    if (!keys || !entries)
        fail("out of memory", NULL);
    size_t live = 0;
    for (uint32_t n = 0; n < t->count; ++n) {
        const unsigned char *rec = record(t, n);
        if (rec[0] == '*')
            continue;
        /* Keys are packed by live index, so deleted records take no slot. */
        unsigned char *key = keys + live * key_length;
        unsigned used = 0;
        /* Fields are taken untrimmed, padding included, so each part starts at a fixed position
           within the key. Only ASCII a–z are raised to upper case; bytes of 0x80 and above are
           left as they are. */
        for (int p = 0; p < part_count && used < key_length; ++p) {
            const struct field *f = &t->fields[parts[p]];
            unsigned take = f->length < key_length - used ? f->length : key_length - used;
            for (unsigned i = 0; i < take; ++i) {
                unsigned char c = rec[f->offset + i];
                key[used + i] = c >= 'a' && c <= 'z' ? (unsigned char)(c - 32) : c;
            }
            used += take;
        }
        entries[live].key = key;
        entries[live].number = n;
        ++live;
    }
    qsort(entries, live, sizeof *entries, compare_entries);
    /* Each step multiplies by 31 and adds the next record number. Unsigned overflow wraps modulo
       2^64, so the value is well defined and changes with the order. */
    unsigned long long check = 0;
    for (size_t i = 0; i < live; ++i)
        check = check * 31 + entries[i].number;
    fprintf(stderr, "%zu records ordered, check %llu\n", live, check);
    free(keys);
    free(entries);
    return 0;
}

/* Searches the raw, untrimmed Brand bytes, folding only ASCII capitals on the record side. A
   record is counted once, since the loop breaks at its first hit. A Brand field shorter than 4
   bytes never matches. */
static int cmd_filter(const struct table *t) {
    const struct field *brand = &t->fields[find_field(t, "Brand")];
    static const char wanted[] = "sony";
    const unsigned wanted_length = sizeof wanted - 1;
    unsigned long count = 0;
    for (uint32_t n = 0; n < t->count; ++n) {
        const unsigned char *rec = record(t, n);
        if (rec[0] == '*')
            continue;
        const unsigned char *b = rec + brand->offset;
        for (unsigned at = 0; at + wanted_length <= brand->length; ++at) {
            unsigned i = 0;
            while (i < wanted_length) {
                unsigned char c = b[at + i];
                if (c >= 'A' && c <= 'Z')
                    c = (unsigned char)(c + 32);
                if (c != (unsigned char)wanted[i])
                    break;
                ++i;
            }
            if (i == wanted_length) {
                ++count;
                break;
            }
        }
    }
    printf("%lu\n", count);
    return 0;
}

static int cmd_mem(void) {
    /* Both 256 MiB buffers are filled with memset before timing starts. */
    const size_t size = (size_t)256 << 20;
    char *from = malloc(size), *to = malloc(size);
    if (!from || !to)
        fail("out of memory", NULL);
    memset(from, 1, size);
    memset(to, 0, size);
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const int rounds = 8;
    /* Each round writes a different byte into the source, and to[7] is printed, so every copy
       feeds the output. For example, 8 × 256 MiB = 2147483648 bytes copied in 0.5 s is reported as
       4.29 GB/s. */
    for (int r = 0; r < rounds; ++r) {
        from[r] = (char)r;
        memcpy(to, from, size);
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    double seconds = (double)(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
    printf("%.2f GB/s copied (%d)\n", rounds * (double)size / seconds / 1e9, to[rounds - 1]);
    free(from);
    free(to);
    return 0;
}

/* Only mem runs without a file. Every other command loads FILE before its name is checked, so
   "dbfbench bogus missing.dbf" reports the open error. "sort FILE" without a key falls through to
   unknown command. */
int main(int argc, char **argv) {
    if (argc == 2 && strcmp(argv[1], "mem") == 0)
        return cmd_mem();
    if (argc < 3) {
        fprintf(stderr, "usage: dbfbench parse|csv|filter FILE | sort FILE cat|cib | mem\n");
        return 2;
    }
    struct table t;
    load(argv[2], &t);
    if (strcmp(argv[1], "parse") == 0)
        return cmd_parse(&t);
    if (strcmp(argv[1], "csv") == 0)
        return cmd_csv(&t);
    if (strcmp(argv[1], "filter") == 0)
        return cmd_filter(&t);
    if (strcmp(argv[1], "sort") == 0 && argc == 4)
        return cmd_sort(&t, argv[3]);
    fail("unknown command", argv[1]);
    return 2;
}
