// Packing outgoing files into a sealed envelope (the rescission file, the
// balance request, the resend request) and the process-wide code of the last
// packing or signature check that failed. One packing or check runs at a time:
// a second caller waits for the first to finish.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "envelope/BussinessInfo.h"

namespace tuvo {

// Message codes of ErroEnvelope.
inline constexpr const char* ErroEnvelopeArquivo = "0489";     // a file was not put into the envelope
inline constexpr const char* ErroEnvelopeSelo = "0490";        // a seal field could not be written
inline constexpr const char* ErroEnvelopeGravacao = "0491";    // the envelope could not be written
inline constexpr const char* ErroEnvelopeAssinatura = "0491";  // the signature does not verify

// Packs the files (bare names, all in the working folder) into the envelope
// `pasta / nomeEnvelope` with the seal fields "VNTStamp.envelope.requiredlevel"
// = "2" and "VNTStamp.content.file.name" = the last file's name (index 0), then
// "VNTStamp.bussinessinfo.field." + name = value for each entry, in order, with
// indexes 1, 2, ... True when the envelope was written. False with ErroEnvelope
// "0489" when a file could not be put in (also when the library could not be
// started, when the list is empty or a name is not bare), "0490" when a seal
// field could not be written, "0491" when the envelope could not be written
// (what the path held before is then kept) or would be one of the files. The listed files are deleted from
// the folder in every case, an escaping error included; a name with a folder
// in it names no file of the folder and is left alone.
bool GerarEnvelope(const std::filesystem::path& pasta, const std::string& nomeEnvelope,
                   const std::vector<TBussinessInfo>& informacoes, const std::vector<std::string>& arquivos);

// The message code of the last failed packing or signature check; empty when
// the last one succeeded. Read it right after the call: it is shared by the
// whole process.
std::string ErroEnvelope();

}  // namespace tuvo
