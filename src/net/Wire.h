#pragma once
// The session layer's encodings. Every value that crosses the network goes through these two
// classes, so the rules live in one place:
//   packed unsigned 32-bit  little-endian base-128 groups of 7 bits, the high bit saying that
//                           another byte follows; at most 5 bytes, shortest form only
//   float                   IEEE 754 single, little-endian, finite
//   16-bit integer          little-endian two's complement (read as signed or unsigned)
//   string                  packed length in bytes, then that many bytes of valid UTF-8;
//                           at most kMaxStringBytes
//   instance id             packed unsigned 32-bit
//
// The reader is for bytes from outside: every read checks what is left, a failed read makes the
// reader fail for good (later reads return zero values) and the caller tests ok() once at the
// end. Nothing a reader is given can make it read past its buffer, loop or allocate more than
// the buffer's size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Utf8.h"

namespace net {

inline constexpr std::size_t kMaxStringBytes = 64;
inline constexpr std::size_t kMaxPackedBytes = 5;

class NetWriter {
public:
    void WritePackedUInt32(std::uint32_t value);
    void WriteFloat(float value);
    void WriteInt16(std::int16_t value);
    void WriteUInt16(std::uint16_t value);
    void WriteByte(std::uint8_t value) { bytes_.push_back(value); }
    // Longer texts are a programmer's mistake (asserted); they are cut at a character boundary
    // in release builds so that the peer can always read what was sent.
    void WriteString(std::string_view text);
    void WriteVector3(const glm::vec3& v);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // Overwrites two bytes already written (the message length, filled in when sending).
    void PatchUInt16(std::size_t offset, std::uint16_t value);

    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    [[nodiscard]] std::vector<std::uint8_t>& bytes() { return bytes_; }
    [[nodiscard]] std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// A reader is a view: it does not copy what it is given, so the bytes must outlive it. A
// temporary vector would be gone before the first read; that is refused at compile time.
class NetReader {
public:
    NetReader() = default;
    explicit NetReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    explicit NetReader(std::vector<std::uint8_t>&&) = delete;
    explicit NetReader(const std::vector<std::uint8_t>&&) = delete;

    std::uint32_t ReadPackedUInt32();
    float ReadFloat();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::uint8_t ReadByte();
    std::string ReadString(std::size_t maxBytes = kMaxStringBytes);
    glm::vec3 ReadVector3();
    // The next n bytes (empty and failed when fewer are left).
    std::span<const std::uint8_t> ReadBytes(std::size_t n);

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] std::size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }
    [[nodiscard]] bool atEnd() const { return ok_ && pos_ == bytes_.size(); }
    [[nodiscard]] std::size_t position() const { return pos_; }
    // The bytes not read yet, without consuming them.
    [[nodiscard]] std::span<const std::uint8_t> rest() const {
        return ok_ ? bytes_.subspan(pos_) : std::span<const std::uint8_t>{};
    }
    // What went wrong first ("truncated", "overlong packed integer", …); empty while ok.
    [[nodiscard]] const std::string& error() const { return error_; }
    void Fail(std::string why);

private:
    bool Need(std::size_t n);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    std::string error_;
};

// The one UTF-8 check, shared with the matchmaker's request checks.
using engine::IsValidUtf8;

}  // namespace net
