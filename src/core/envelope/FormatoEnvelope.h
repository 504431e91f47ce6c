// The sealed envelope's format, shared by the writer (the envelope library) and
// the reader: a ZIP archive holding each file under its bare name and the seal
// "SELO.xml" (the seal fields in written order and, for each file, its size and
// SHA-256 digest), plus the size limits both sides keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tuvo::envelope {

// Name of the seal's entry in the archive and the version it declares.
inline constexpr const char* NomeSelo = "SELO.xml";
inline constexpr const char* VersaoSelo = "1";

// Size limits: the writer refuses a file the reader would refuse, and the reader
// stops at them before decompressing anything larger (a ZIP bomb, a forged
// size). A file of the envelope is held in memory whole.
struct TLimites {
  uint64_t arquivo = uint64_t{512} << 20;  // one file's content
  uint64_t total = uint64_t{1} << 30;      // every file's content together
  uint64_t selo = uint64_t{16} << 20;      // the seal's XML
  uint64_t envelope = uint64_t{1} << 30;   // the envelope file itself
  uint64_t entradas = 4096;                // entries of the archive
};

// Lower-case hexadecimal SHA-256 digest of the bytes.
std::string Sha256Hex(std::string_view bytes);

// Whether the text can name a file of an envelope: non-empty UTF-8 of at most
// 255 bytes, without control characters, "/", "\\" or ":", and neither "." nor
// "..". Such a name never leaves the folder it is extracted into.
bool NomeSimples(std::string_view nome);

// Whether two file names would collide in one folder on a case-insensitive
// file system (ASCII letters compared without case).
bool MesmoNome(std::string_view a, std::string_view b);

}  // namespace tuvo::envelope
