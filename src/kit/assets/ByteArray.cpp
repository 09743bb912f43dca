/*
 * Implements ByteArray's file loading and its reads and writes over a byte vector, with one
 * cursor, position, and an endian setting. Reads check the room left through need and throw
 * TextError past the end. Writes go through writeRaw, which grows the vector and moves position
 * past the written bytes. Multi-byte values pass through readNumber and writeNumber, which
 * assemble or split them in the chosen byte order. Floats travel as their raw bit patterns.
 */
#include "kit/assets/ByteArray.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace kit {

bool ByteArray::readFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    struct stat st {};
    // Files that are not regular, such as folders or devices, fail here. A stated size above
    // MAX_FILE_BYTES fails before any read.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<uint64_t>(st.st_size) > MAX_FILE_BYTES) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    out.clear();
    // The stated size only sets the reservation. The loop still checks the limit because the file
    // can grow between stat and the reads.
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
        // On passing the limit, out holds a partial read and false is returned.
        if (out.size() + n > MAX_FILE_BYTES) return false;
        out.insert(out.end(), buf, buf + n);
    }
    // A read error ends the loop just as end of file does; ferror tells the two apart.
    return !std::ferror(f.get());
}

std::shared_ptr<ByteArray> ByteArray::readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readFileBytes(path, bytes)) return nullptr;
    return std::make_shared<ByteArray>(std::move(bytes));
}

void ByteArray::need(uint32_t n) const {
    if (n > bytesAvailable()) throw rt::TextError("End of file was encountered");
}

// Example: the bytes 01 02 at position with size 2. Little endian gives 0x0201 and big endian
// gives 0x0102. position advances only after need has passed.
uint64_t ByteArray::readNumber(int size) {
    need(static_cast<uint32_t>(size));
    uint64_t v = 0;
    const uint8_t* p = bytes_.data() + position;
    if (endian == LITTLE)
        for (int i = size - 1; i >= 0; --i) v = (v << 8) | p[i];
    else
        for (int i = 0; i < size; ++i) v = (v << 8) | p[i];
    position += static_cast<uint32_t>(size);
    return v;
}

int32_t ByteArray::readByte() {
    // Signed reads narrow the raw value to the signed type, so byte 0xFF reads as -1 here and as
    // 255 from readUnsignedByte.
    return static_cast<int8_t>(readNumber(1));
}
int32_t ByteArray::readUnsignedByte() {
    return static_cast<int32_t>(readNumber(1));
}
int32_t ByteArray::readShort() {
    return static_cast<int16_t>(readNumber(2));
}
int32_t ByteArray::readUnsignedShort() {
    return static_cast<int32_t>(readNumber(2));
}
int32_t ByteArray::readInt() {
    return static_cast<int32_t>(static_cast<uint32_t>(readNumber(4)));
}
// Answered as a double because the full range 0..4294967295 does not fit in int32_t.
double ByteArray::readUnsignedInt() {
    return static_cast<double>(readNumber(4));
}
bool ByteArray::readBoolean() {
    return readNumber(1) != 0;
}

// The float is widened to double, so 0.1 written by writeFloat reads back as the float nearest
// 0.1, not as the double 0.1.
double ByteArray::readFloat() {
    uint32_t bits = static_cast<uint32_t>(readNumber(4));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

double ByteArray::readDouble() {
    uint64_t bits = readNumber(8);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

std::string ByteArray::readUTFBytes(int32_t count) {
    // A negative count fails like a read past the end. The bytes are copied as they are, with no
    // check that they form valid UTF-8.
    if (count < 0) throw rt::TextError("End of file was encountered");
    uint32_t n = static_cast<uint32_t>(count);
    need(n);
    std::string s(reinterpret_cast<const char*>(bytes_.data()) + position, n);
    position += n;
    return s;
}

void ByteArray::readBytes(ByteArray& into, uint32_t offset, uint32_t length) {
    // A length of 0 means everything from position to the end. Example: 10 bytes at position 4
    // with length 0 copies 6 bytes.
    if (length == 0) length = bytesAvailable();
    need(length);
    // Copy first: `into` may be this array.
    std::vector<uint8_t> chunk(bytes_.begin() + position, bytes_.begin() + position + length);
    position += length;
    // into grows to offset + length when it is shorter, and any gap is filled with zeros. The
    // position of into is not moved.
    if (into.bytes_.size() < static_cast<size_t>(offset) + length)
        into.bytes_.resize(static_cast<size_t>(offset) + length);
    std::memcpy(into.bytes_.data() + offset, chunk.data(), length);
}

// Writing inside the array overwrites bytes; only the part past the end grows it. The size_t sum
// guards the 32-bit position: position 4294967290 plus 10 bytes throws instead of wrapping.
void ByteArray::writeRaw(const uint8_t* p, size_t n) {
    size_t end = static_cast<size_t>(position) + n;
    if (end > 0xFFFFFFFFu) throw rt::TextError("Byte array too large");
    if (bytes_.size() < end) bytes_.resize(end);
    std::memcpy(bytes_.data() + position, p, n);
    position = static_cast<uint32_t>(end);
}

void ByteArray::writeNumber(uint64_t v, int size) {
    uint8_t b[8];
    for (int i = 0; i < size; ++i) {
        // Example: v = 0x01020304 with size 4. Little endian stores 04 03 02 01 and big endian
        // stores 01 02 03 04.
        int shift = 8 * (endian == LITTLE ? i : size - 1 - i);
        b[i] = static_cast<uint8_t>(v >> shift);
    }
    writeRaw(b, static_cast<size_t>(size));
}

// Only the low bytes of v are kept, so writeByte(300) stores 300 & 0xFF = 44.
void ByteArray::writeByte(int32_t v) {
    writeNumber(static_cast<uint32_t>(v), 1);
}
void ByteArray::writeShort(int32_t v) {
    writeNumber(static_cast<uint32_t>(v), 2);
}
void ByteArray::writeInt(int32_t v) {
    writeNumber(static_cast<uint32_t>(v), 4);
}
void ByteArray::writeUnsignedInt(uint32_t v) {
    writeNumber(v, 4);
}
void ByteArray::writeBoolean(bool v) {
    writeNumber(v ? 1 : 0, 1);
}

void ByteArray::writeFloat(double v) {
    float f = static_cast<float>(v);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    writeNumber(bits, 4);
}

void ByteArray::writeDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    writeNumber(bits, 8);
}

void ByteArray::writeUTFBytes(const std::string& s) {
    writeRaw(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

void ByteArray::writeBytes(const ByteArray& from, uint32_t offset, uint32_t length) {
    // An offset past the end writes nothing. A length of 0, or one longer than what follows
    // offset, takes everything after offset. The chunk is copied first so that from may be this
    // array while writeRaw resizes it.
    if (offset > from.length()) return;
    uint32_t avail = from.length() - offset;
    if (length == 0 || length > avail) length = avail;
    std::vector<uint8_t> chunk(from.bytes_.begin() + offset, from.bytes_.begin() + offset + length);
    writeRaw(chunk.data(), chunk.size());
}

// Returns every byte whatever the position, embedded NULs included.
std::string ByteArray::toString() const {
    return std::string(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
}

RT_DEFINE_CLASS(ByteArray, "kit.ByteArray", rt::Object) {
    c.ctor<>();
    c.field("endian", &ByteArray::endian);
    c.method("readByte", &ByteArray::readByte);
    c.method("readUnsignedByte", &ByteArray::readUnsignedByte);
    c.method("readShort", &ByteArray::readShort);
    c.method("readInt", &ByteArray::readInt);
    c.method("readUTFBytes", &ByteArray::readUTFBytes);
    c.method("writeByte", &ByteArray::writeByte);
    c.method("writeInt", &ByteArray::writeInt);
    c.method("writeUTFBytes", &ByteArray::writeUTFBytes);
    c.staticMethod("readFile", &ByteArray::readFile);
}

}  // namespace kit
