#pragma once
// The program's version, the project version of the build.

inline constexpr int kRuvo2VersionMajor = 2;
inline constexpr int kRuvo2VersionMinor = 0;
inline constexpr int kRuvo2VersionPatch = 0;
inline constexpr const char* kRuvo2VersionText = "2.0.0";
inline constexpr const char* kRuvo2ProductName = "RUVO2";
inline constexpr const char* kRuvo2ProgramFileName = "ruvo2";
inline constexpr const char* kRuvo2Copyright = "Copyright (C) 2026 The Ruvo2 developers";
