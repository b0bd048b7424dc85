/*
 * Turns undo records into little-endian, length-prefixed bytes for the journal and reads them
 * back. Encoding writes layout 2. Decoding also accepts layout 1, which lacks the wide-data flag
 * and the SID and allows fewer kinds. Each length is bounded by kMaxField and by the bytes left,
 * and a record must use up every byte. Also derives backup names and picks the file backups inside
 * a folder.
 */
#include "system/undo_record.h"

namespace kelo::system {
namespace {

// 1: the first layout, with value data as the A functions read it.
// 2: value data as the W functions read it, and the user's SID.
constexpr uint8_t kFirstLayout = 1;
constexpr uint8_t kLayout = 2;
// Nothing the journal holds comes near this; a larger length is damage.
constexpr uint32_t kMaxField = 1u << 20;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutBytes(std::vector<uint8_t>& out, const uint8_t* p, std::size_t n) {
    PutU32(out, static_cast<uint32_t>(n));
    out.insert(out.end(), p, p + n);
}
void PutText(std::vector<uint8_t>& out, const std::string& s) {
    PutBytes(out, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
void PutWide(std::vector<uint8_t>& out, const std::wstring& s) {
    // The count is of UTF-16 units, not bytes, so Wide reads back 2*n bytes.
    PutU32(out, static_cast<uint32_t>(s.size()));
    for (wchar_t c : s) {
        const uint32_t unit = static_cast<uint32_t>(c) & 0xFFFF;  // UTF-16 units, as Windows keeps them
        out.push_back(static_cast<uint8_t>(unit));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

// Walks a byte buffer from the front; each read returns false when too few bytes remain, and the
// decoder stops at the first false.
class Reader {
public:
    Reader(const uint8_t* data, std::size_t size) : p_(data), left_(size) {}
    bool U8(uint8_t& v) {
        if (left_ < 1) return false;
        v = *p_++;
        --left_;
        return true;
    }
    bool U32(uint32_t& v) {
        if (left_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p_[i]) << (8 * i);
        p_ += 4;
        left_ -= 4;
        return true;
    }
    bool Bool(bool& v) {
        uint8_t b = 0;
        // Only 0 and 1 are accepted; any other byte marks the record as damaged.
        if (!U8(b) || b > 1) return false;
        v = b == 1;
        return true;
    }
    bool Bytes(std::vector<uint8_t>& v) {
        uint32_t n = 0;
        // The length is checked against left_ before copying, so a damaged length never reads past
        // the buffer.
        if (!U32(n) || n > kMaxField || n > left_) return false;
        v.assign(p_, p_ + n);
        p_ += n;
        left_ -= n;
        return true;
    }
    bool Text(std::string& s) {
        std::vector<uint8_t> bytes;
        if (!Bytes(bytes)) return false;
        s.assign(bytes.begin(), bytes.end());
        return true;
    }
    bool Wide(std::wstring& s) {
        uint32_t n = 0;
        // Each unit takes two bytes, so n may be at most half of what is left: with 5 bytes left,
        // n of 2 passes and 3 fails.
        if (!U32(n) || n > kMaxField || n > left_ / 2) return false;
        s.clear();
        for (uint32_t i = 0; i < n; ++i) s.push_back(static_cast<wchar_t>(p_[2 * i] | (p_[2 * i + 1] << 8)));
        p_ += 2 * std::size_t{n};
        left_ -= 2 * std::size_t{n};
        return true;
    }
    bool AtEnd() const { return left_ == 0; }

private:
    const uint8_t* p_;
    std::size_t left_;
};

}  // namespace

// Builds the backup's name beside the original: "C:\a\b.txt" with tag 0x1F gives
// "C:\a\~b.txt.0000001f.undo". Trailing backslashes go first, so a folder's backup sits next to
// the folder, not inside it.
std::wstring BackupName(const std::wstring& path, uint32_t tag) {
    std::wstring trimmed = path;
    while (!trimmed.empty() && trimmed.back() == L'\\') trimmed.pop_back();
    const std::size_t slash = trimmed.rfind(L'\\');
    const std::size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    std::wstring hex;
    for (int shift = 28; shift >= 0; shift -= 4) hex.push_back(L"0123456789abcdef"[(tag >> shift) & 0xF]);
    return trimmed.substr(0, start) + L"~" + trimmed.substr(start) + L"." + hex + L".undo";
}

namespace {

wchar_t FoldCase(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool StartsWithFolder(const std::wstring& path, const std::wstring& folder) {
    // Equal lengths are refused, so the folder itself never matches; with folder "C:\a" lacking
    // its backslash, "C:\ab" would match too.
    if (folder.empty() || path.size() <= folder.size()) return false;
    for (std::size_t i = 0; i < folder.size(); ++i)
        if (FoldCase(path[i]) != FoldCase(folder[i])) return false;
    return true;
}

}  // namespace

// Keeps the records' order, taking only File records whose backup is non-empty and lies under
// folder by the case-folding prefix test.
std::vector<std::wstring> BackupsInFolder(const std::vector<UndoRecord>& records, const std::wstring& folder) {
    std::vector<std::wstring> backups;
    for (const UndoRecord& r : records)
        if (r.kind == UndoKind::File && !r.backup.empty() && StartsWithFolder(r.backup, folder))
            backups.push_back(r.backup);
    return backups;
}

// The field order here must match DecodeUndoRecord exactly; kind and root are stored as single
// bytes.
std::vector<uint8_t> EncodeUndoRecord(const UndoRecord& r) {
    std::vector<uint8_t> out;
    out.push_back(kLayout);
    out.push_back(static_cast<uint8_t>(r.kind));
    out.push_back(static_cast<uint8_t>(r.root));
    PutU32(out, r.view);
    PutText(out, r.key);
    PutText(out, r.name);
    out.push_back(r.existed ? 1 : 0);
    out.push_back(r.keyExisted ? 1 : 0);
    PutU32(out, r.type);
    PutBytes(out, r.data.data(), r.data.size());
    PutWide(out, r.path);
    PutWide(out, r.backup);
    PutWide(out, r.temporary);
    out.push_back(r.wideData ? 1 : 0);
    PutText(out, r.userSid);
    return out;
}

bool DecodeUndoRecord(const uint8_t* data, std::size_t size, UndoRecord& record) {
    Reader in(data, size);
    UndoRecord r;
    uint8_t layout = 0, kind = 0, root = 0;
    if (!in.U8(layout) || (layout != kLayout && layout != kFirstLayout)) return false;
    // The folder's security came with the second layout.
    const UndoKind last = layout == kFirstLayout ? UndoKind::MovedFolder : UndoKind::Security;
    // Kinds beyond the layout's last are refused, so a layout-1 record claiming Security fails.
    if (!in.U8(kind) || kind > static_cast<uint8_t>(last)) return false;
    if (!in.U8(root) || root > static_cast<uint8_t>(RegistryRoot::CurrentUser)) return false;
    r.kind = static_cast<UndoKind>(kind);
    r.root = static_cast<RegistryRoot>(root);
    if (!in.U32(r.view) || !in.Text(r.key) || !in.Text(r.name) || !in.Bool(r.existed) || !in.Bool(r.keyExisted) ||
        !in.U32(r.type) || !in.Bytes(r.data) || !in.Wide(r.path) || !in.Wide(r.backup) ||
        !in.Wide(r.temporary))
        return false;
    // Layout 1 carries neither field, so its records decode with wideData false and an empty SID.
    r.wideData = false;
    if (layout == kLayout && (!in.Bool(r.wideData) || !in.Text(r.userSid))) return false;
    // Leftover bytes mean the record is longer than its fields, and it is refused just like a
    // short one.
    if (!in.AtEnd()) return false;
    // A record that names nothing to act on cannot be one this program wrote.
    const bool registry = r.kind == UndoKind::Value || r.kind == UndoKind::Key;
    const bool files = r.kind == UndoKind::File || r.kind == UndoKind::Folder || r.kind == UndoKind::MovedFolder ||
                       r.kind == UndoKind::Security;
    if (registry && r.key.empty()) return false;
    if (files && r.path.empty()) return false;
    if (r.kind == UndoKind::MovedFolder && r.backup.empty()) return false;
    // The caller's record is written only on success, so a failed decode leaves it untouched.
    record = std::move(r);
    return true;
}

}  // namespace kelo::system
