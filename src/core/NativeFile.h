#pragma once
// The native document file (".ruv"): one CRuvo2Data as a native stream.
#include <string>

class CRuvo2Data;

// Writes through a temporary file beside the target, which replaces the
// target only when complete; a failed save leaves the target as it was.
bool SaveNativeFile(CRuvo2Data& data, const std::string& path);
bool LoadNativeFile(CRuvo2Data& data, const std::string& path, bool warnNewerVersion);
