/*
 * Inspects a dBase file's bytes directly, without the engine. inspectDbf reads the 32-byte header
 * and the field descriptors and collects every inconsistency it finds as a text in faults. It sets
 * usable only once the descriptors are terminated, nonempty and add up to the record length.
 * forEachRecord then reads the records of a RawDbf in blocks of about 4 MiB and hands each one,
 * with its 1-based number, to a callback. Both open the file read-only through FileHandle, which
 * closes the descriptor when it goes out of scope.
 */
#include "RawDbf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace pnhold_dbf {
namespace {

// Owns one read-only descriptor; copying is deleted so that exactly one object closes it.
class FileHandle {
public:
    explicit FileHandle(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0)
            throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    }
    ~FileHandle() { ::close(fd_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads up to n bytes at offset; returns how many were read.
std::size_t readAt(int fd, char* buffer, std::size_t n, std::uint64_t offset,
                   const std::string& path) {
    // Loops because pread may return fewer bytes than asked; EINTR retries, and a zero return
    // means end of file, so a count below n tells the caller the file ended early.
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, buffer + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

unsigned u8(const char* p, int at) {
    return static_cast<unsigned char>(p[at]);
}
unsigned u16(const char* p, int at) {
    // Little-endian: the bytes 0x34, 0x12 at `at` give 0x1234.
    return u8(p, at) | u8(p, at + 1) << 8;
}
std::uint32_t u32(const char* p, int at) {
    return u16(p, at) | static_cast<std::uint32_t>(u16(p, at + 2)) << 16;
}

std::string hex(unsigned v) {
    static const char digits[] = "0123456789ABCDEF";
    // Formats the low byte as two upper-case hex digits, e.g. 139 becomes "0x8B".
    return std::string("0x") + digits[(v >> 4) & 15] + digits[v & 15];
}

constexpr const char* kRepairHint = "pnhold-dbf repair mends it";

bool knownVersion(unsigned v) {
    switch (v) {
    case 0x03: // dBase III and IV without memo
    case 0x83: // dBase III PLUS with memo
    case 0x8B: // dBase IV with memo
    case 0x43:
    case 0x63:
    case 0xCB:
        return true;
    default:
        return false;
    }
}

// Adds a fault for a descriptor whose length or decimals no dBase III/IV table holds.
void checkDescriptor(const dbase::FieldDef& f, int number, std::vector<std::string>& faults) {
    const std::string where = "field " + std::to_string(number) + " (" + f.name + ")";
    bool fits = true;
    switch (f.type) {
    case dbase::FieldType::Character:
        fits = f.length >= 1 && f.length <= 254 && f.decimals == 0;
        break;
    case dbase::FieldType::Numeric:
    case dbase::FieldType::Float:
        // The decimals must leave two characters of the length, e.g. length 8 allows up to 6
        // decimals and 7 is a fault.
        fits = f.length >= 1 && f.length <= 20 && (f.decimals == 0 || f.decimals <= f.length - 2);
        break;
    case dbase::FieldType::Date:
        fits = f.length == 8;
        break;
    case dbase::FieldType::Logical:
        fits = f.length == 1;
        break;
    case dbase::FieldType::Memo:
        fits = f.length == 10;
        break;
    default:
        break; // no other type gets past the type check
    }
    if (!fits)
        faults.push_back(where + ": type " + std::string(1, static_cast<char>(f.type)) +
                         " cannot have length " + std::to_string(f.length) + " and " +
                         std::to_string(f.decimals) + " decimals");
}

} // namespace

RawDbf inspectDbf(const std::string& path, std::vector<std::string>& faults, bool& usable) {
    // usable starts false and is set only after the structural checks pass, so every early return
    // leaves it false.
    usable = false;
    FileHandle file(path);
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        throw std::runtime_error(path + " is not a regular file");
    RawDbf t;
    t.fileSize = static_cast<std::uint64_t>(st.st_size);
    char h[32];
    // A file under 32 bytes ends inspection with only fileSize filled in.
    if (readAt(file.fd(), h, 32, 0, path) != 32) {
        faults.push_back("the file is shorter than a table header (32 bytes)");
        return t;
    }
    t.version = static_cast<std::uint8_t>(u8(h, 0));
    t.headerCount = u32(h, 4);
    t.headerLength = static_cast<int>(u16(h, 8));
    t.recordLength = static_cast<int>(u16(h, 10));
    t.productionIndexFlag = static_cast<std::uint8_t>(u8(h, 28));
    // An unknown version byte is recorded as a fault, but inspection goes on.
    if (!knownVersion(t.version))
        faults.push_back("version byte " + hex(t.version) + " is not a dBase III/IV table");
    // Only month and day are range-checked.
    const unsigned month = u8(h, 2), day = u8(h, 3);
    if (month < 1 || month > 12 || day < 1 || day > 31)
        faults.push_back("the last-update date (bytes 1-3) is not a date");
    if (t.productionIndexFlag > 1)
        faults.push_back("header byte 28 is " + hex(t.productionIndexFlag) + ", not 0 or 1");
    if (u8(h, 14) != 0) // the engine's mark of a change its index file does not hold yet
        faults.push_back("header byte 14 is set: a run that changed the records ended before its "
                         "index file caught up; " +
                         std::string(kRepairHint));
    // The minimum of 65 bytes is the 32-byte header, one 32-byte descriptor and the 0x0D
    // terminator. A header length past the end of the file stops here, because the descriptors
    // could not be read.
    if (t.headerLength < 32 + 32 + 1 || static_cast<std::uint64_t>(t.headerLength) > t.fileSize) {
        faults.push_back("header length " + std::to_string(t.headerLength) +
                         " does not fit the file (" + std::to_string(t.fileSize) + " bytes)");
        return t;
    }

    std::vector<char> header(static_cast<std::size_t>(t.headerLength));
    // headerLength was checked against the file size from fstat, so the whole header lies within
    // the file as it stood then.
    readAt(file.fd(), header.data(), header.size(), 0, path);
    // offset starts at 1 because byte 0 of each record is the deletion flag. Each field's offset
    // is the running sum, e.g. fields of length 10 and 8 sit at 1 and 11, and the record length
    // must then be 19.
    int offset = 1;
    int at = 32;
    bool terminated = false;
    while (at < t.headerLength) {
        // 0x0D ends the descriptor list. A descriptor that would run past headerLength ends the
        // loop without a terminator, which is reported below.
        if (header[static_cast<std::size_t>(at)] == 0x0D) {
            terminated = true;
            break;
        }
        if (at + 32 > t.headerLength)
            break;
        const char* d = header.data() + at;
        dbase::FieldLayout f;
        // The name is up to 11 bytes, cut at the first zero byte.
        f.def.name.assign(d, strnlen(d, 11));
        f.def.type = static_cast<dbase::FieldType>(d[11]);
        f.def.length = static_cast<int>(u8(d, 16));
        f.def.decimals = static_cast<int>(u8(d, 17));
        f.offset = offset;
        const int number = static_cast<int>(t.fields.size()) + 1;
        // A type byte outside C, N, F, D, L and M ends inspection at once, leaving usable false.
        if (std::string("CNFDLM").find(d[11]) == std::string::npos || d[11] == 0) {
            faults.push_back("field " + std::to_string(number) + " (" + f.def.name +
                             "): unknown type byte " + hex(u8(d, 11)));
            return t;
        }
        // An empty name is a fault, but the field is still kept.
        if (f.def.name.empty())
            faults.push_back("field " + std::to_string(number) + " has no name");
        checkDescriptor(f.def, number, faults);
        offset += f.def.length;
        t.fields.push_back(std::move(f));
        at += 32;
    }
    if (!terminated) {
        faults.push_back("the field descriptors do not end with 0x0D inside the header");
        return t;
    }
    if (t.fields.empty()) {
        faults.push_back("the table has no fields");
        return t;
    }
    // The header's record length must equal the computed sum, otherwise records cannot be split
    // into fields and inspection stops.
    if (offset != t.recordLength) {
        faults.push_back("record length " + std::to_string(t.recordLength) +
                         " differs from 1 + the field lengths (" + std::to_string(offset) + ")");
        return t;
    }
    usable = true;

    // Integer division drops a trailing partial record, e.g. 1000 data bytes with 64-byte records
    // give 15 whole records and 40 bytes left over.
    const std::uint64_t data = t.fileSize - static_cast<std::uint64_t>(t.headerLength);
    const std::uint64_t whole = data / static_cast<std::uint64_t>(t.recordLength);
    // Clamped so the count fits in 32 bits.
    t.wholeRecords = static_cast<std::uint32_t>(std::min<std::uint64_t>(whole, UINT32_MAX));
    const std::uint64_t end =
        static_cast<std::uint64_t>(t.headerLength) +
        static_cast<std::uint64_t>(t.headerCount) * static_cast<std::uint64_t>(t.recordLength);
    // Only one of the two size faults can be raised: either the header claims more records than
    // the file holds, or bytes follow the counted records.
    if (t.headerCount > whole) {
        faults.push_back("the header counts " + std::to_string(t.headerCount) +
                         " records, the file holds " + std::to_string(whole));
    } else if (t.fileSize > end) {
        // What follows the counted records is an append that never finished, as a run killed
        // mid-append leaves it; the engine never shows it, but peers that read to the end do.
        const std::uint64_t extra = t.fileSize - end;
        const std::string unfinished =
            ": an append that never finished; " + std::string(kRepairHint);
        char last = 0;
        // A single trailing 0x1A is accepted. At least a full record's worth of extra bytes is
        // reported as a count mismatch, fewer as stray bytes. For example, with record length 64,
        // a header count of 10 and 70 extra bytes, whole is 11, and the fault says 10 against 11.
        if (extra == 1)
            readAt(file.fd(), &last, 1, end, path);
        if (extra >= static_cast<std::uint64_t>(t.recordLength))
            faults.push_back("the header counts " + std::to_string(t.headerCount) +
                             " records, the file holds " + std::to_string(whole) + unfinished);
        else if (!(extra == 1 && last == 0x1A))
            faults.push_back(std::to_string(extra) + " stray bytes after the last record" +
                             unfinished);
    }
    return t;
}

void forEachRecord(const std::string& path, const RawDbf& table,
                   const std::function<void(std::uint32_t, const char*)>& visit) {
    FileHandle file(path);
    const auto length = static_cast<std::size_t>(table.recordLength);
    // As many records as fit in 4 MiB, and at least one, e.g. 1000-byte records give 4194 per
    // block.
    const std::size_t perBlock = std::max<std::size_t>(1, (std::size_t{4} << 20) / length);
    std::vector<char> block(perBlock * length);
    const std::uint32_t total = table.readableRecords();
    std::uint32_t done = 0;
    while (done < total) {
        const std::size_t n = std::min<std::size_t>(perBlock, total - done);
        const std::uint64_t offset = static_cast<std::uint64_t>(table.headerLength) +
                                     static_cast<std::uint64_t>(done) * length;
        // A short read means the file shrank after inspection, which is treated as an error rather
        // than a partial result.
        if (readAt(file.fd(), block.data(), n * length, offset, path) != n * length)
            throw std::runtime_error(path + " became shorter while it was read");
        for (std::size_t i = 0; i < n; ++i)
            visit(done + static_cast<std::uint32_t>(i) + 1, block.data() + i * length);
        done += static_cast<std::uint32_t>(n);
    }
}

} // namespace pnhold_dbf
