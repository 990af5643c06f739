/*
 * Turns numbers, strings and vectors into bytes and back. The writer appends to a vector that
 * grows as needed, while the reader moves a position along a span it does not own. Reads check
 * through Need, directly or by way of a smaller read, before they touch the buffer, and the first
 * failure stays set. Larger values are built from the small ones, so both directions must keep the
 * same byte and field order.
 */
#include "net/Wire.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>

namespace net {

// The lowest seven bits go first. For 300 the loop writes 0xAC (44 with the high bit set) and the
// last line writes 0x02; zero takes the one byte 0x00.
void NetWriter::WritePackedUInt32(std::uint32_t value) {
    while (value >= 0x80u) {
        bytes_.push_back(static_cast<std::uint8_t>((value & 0x7Fu) | 0x80u));
        value >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(value));
}

void NetWriter::WriteFloat(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Shifting the value instead of copying memory gives the same byte order on any machine.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void NetWriter::WriteUInt16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void NetWriter::WriteInt16(std::int16_t value) { WriteUInt16(static_cast<std::uint16_t>(value)); }

void NetWriter::WriteString(std::string_view text) {
    assert(text.size() <= kMaxStringBytes && "a string longer than the wire allows");
    if (text.size() > kMaxStringBytes) {
        // text[cut] is the first byte left out, so a continuation byte there means the limit
        // splits a character. With a three-byte character starting at 63, cut steps from 64 to 63
        // and the whole character goes.
        std::size_t cut = kMaxStringBytes;
        // Back up to the start of a character: continuation bytes are 10xxxxxx.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
        text = text.substr(0, cut);
    }
    WritePackedUInt32(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void NetWriter::WriteVector3(const glm::vec3& v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}

void NetWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void NetWriter::PatchUInt16(std::size_t offset, std::uint16_t value) {
    assert(offset + 2 <= bytes_.size());
    bytes_[offset] = static_cast<std::uint8_t>(value & 0xFFu);
    bytes_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void NetReader::Fail(std::string why) {
    // The first reason is kept, since later failures only follow from it.
    if (!ok_) return;
    ok_ = false;
    error_ = std::move(why);
}

bool NetReader::Need(std::size_t n) {
    if (!ok_) return false;
    // Subtracting cannot wrap, because pos_ never passes the size; pos_ + n could for a huge n.
    if (bytes_.size() - pos_ < n) {
        Fail("truncated");
        return false;
    }
    return true;
}

std::uint32_t NetReader::ReadPackedUInt32() {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < kMaxPackedBytes; ++i) {
        if (!Need(1)) return 0;
        const std::uint8_t b = bytes_[pos_++];
        // Four bytes have already given 28 bits, so only the low four bits of the fifth still fit.
        // The test also refuses a fifth byte that announces a sixth.
        if (i == kMaxPackedBytes - 1 && b > 0x0Fu) {
            Fail("packed integer above 32 bits");
            return 0;
        }
        value |= static_cast<std::uint32_t>(b & 0x7Fu) << (7 * i);
        if ((b & 0x80u) == 0) {
            // The shortest form only: a last byte of zero after the first adds nothing.
            if (i > 0 && b == 0) {
                // For example, 0x80 0x00 would decode to zero, which 0x00 alone already says.
                Fail("overlong packed integer");
                return 0;
            }
            return value;
        }
    }
    Fail("packed integer above 32 bits");
    return 0;
}

float NetReader::ReadFloat() {
    if (!Need(4)) return 0.0f;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * i);
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) {
        Fail("float that is not a finite number");
        return 0.0f;
    }
    return value;
}

std::uint16_t NetReader::ReadUInt16() {
    if (!Need(2)) return 0;
    const auto lo = static_cast<std::uint16_t>(bytes_[pos_]);
    const auto hi = static_cast<std::uint16_t>(bytes_[pos_ + 1]);
    pos_ += 2;
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::int16_t NetReader::ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }

std::uint8_t NetReader::ReadByte() {
    if (!Need(1)) return 0;
    return bytes_[pos_++];
}

std::string NetReader::ReadString(std::size_t maxBytes) {
    const std::uint32_t length = ReadPackedUInt32();
    if (!ok_) return {};
    // Checked before anything is allocated, so a claimed length never sizes the string by itself.
    if (length > maxBytes) {
        Fail("string of " + std::to_string(length) + " bytes (at most " + std::to_string(maxBytes) + ")");
        return {};
    }
    if (!Need(length)) return {};
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    if (!IsValidUtf8(text)) {
        Fail("string that is not UTF-8");
        return {};
    }
    return text;
}

glm::vec3 NetReader::ReadVector3() {
    // Separate statements fix the order x, y, z; as constructor arguments the reads could run in
    // any order.
    const float x = ReadFloat();
    const float y = ReadFloat();
    const float z = ReadFloat();
    return ok_ ? glm::vec3(x, y, z) : glm::vec3(0.0f);
}

std::span<const std::uint8_t> NetReader::ReadBytes(std::size_t n) {
    if (!Need(n)) return {};
    // The result points into the reader's buffer and lives only as long as that does.
    const auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
}

}  // namespace net
