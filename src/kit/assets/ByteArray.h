#pragma once
// A growable byte buffer with a read/write position and a byte order for numbers (`endian`, BIG
// by default, or LITTLE). Reading past the end throws the TextError "End of file was
// encountered" and leaves the position where it was.

#include <cstdint>
#include <string>
#include <vector>

#include "rt/Runtime.h"

namespace kit {

class ByteArray : public rt::Object {
    RT_CLASS(ByteArray)
public:
    static inline const std::string BIG = "bigEndian";
    static inline const std::string LITTLE = "littleEndian";

    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // The whole file, or nullptr when it cannot be read (missing, not a file, larger than
    // MAX_FILE_BYTES).
    static std::shared_ptr<ByteArray> readFile(const std::string& path);
    // The same, as plain bytes; false when the file cannot be read.
    static bool readFileBytes(const std::string& path, std::vector<uint8_t>& out);
    static constexpr size_t MAX_FILE_BYTES = 512u << 20;

    uint32_t length() const { return static_cast<uint32_t>(bytes_.size()); }
    // Shortening drops the tail; lengthening adds zero bytes. The position stays.
    void setLength(uint32_t n) { bytes_.resize(n); }
    uint32_t position = 0;
    std::string endian = BIG;
    uint32_t bytesAvailable() const { return position < length() ? length() - position : 0; }

    int32_t readByte();
    int32_t readUnsignedByte();
    int32_t readShort();
    int32_t readUnsignedShort();
    int32_t readInt();
    double readUnsignedInt();
    double readFloat();
    double readDouble();
    bool readBoolean();
    // `n` bytes as UTF-8 text (invalid sequences are kept byte for byte).
    std::string readUTFBytes(int32_t n);
    // Copies `length` bytes (0: all that are left) into `into` at `offset`.
    void readBytes(ByteArray& into, uint32_t offset = 0, uint32_t length = 0);

    void writeByte(int32_t v);
    void writeShort(int32_t v);
    void writeInt(int32_t v);
    void writeUnsignedInt(uint32_t v);
    void writeFloat(double v);
    void writeDouble(double v);
    void writeBoolean(bool v);
    void writeUTFBytes(const std::string& s);
    // Writes `length` bytes (0: to the end) of `from` starting at `offset`.
    void writeBytes(const ByteArray& from, uint32_t offset = 0, uint32_t length = 0);

    void clear() {
        bytes_.clear();
        position = 0;
    }
    // The whole content as text.
    std::string toString() const override;

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    void need(uint32_t n) const;
    uint64_t readNumber(int size);
    void writeNumber(uint64_t v, int size);
    void writeRaw(const uint8_t* p, size_t n);

    std::vector<uint8_t> bytes_;
};

using ByteArrayRef = std::shared_ptr<ByteArray>;

}  // namespace kit
