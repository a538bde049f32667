#pragma once
// The one message for a picture or sound the game could not load: its name
// and why, on standard error, once per name for the whole run. The game then
// goes on without it as it would anyway.

#include <cstddef>
#include <cstdint>
#include <string>

// "picture" or "sound"; the name as the content gave it.
void ReportUnloadable(const char* kind, const std::string& name, const std::string& reason);

// Why CFile::Read failed, from its result code and, for a file not found,
// what stopped the loose file from opening (CFile::GetOpenError).
std::string ReadFailureReason(int code, const std::string& openError = std::string());

// The format the bytes' signature shows ("PNG", "JPEG", "Ogg", ...), or empty
// when none of the formats the system knows begins so.
std::string SniffFormat(const std::uint8_t* data, std::size_t size);
