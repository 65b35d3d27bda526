/*
 * Gives the integer types, codes and records through which a program and a TWAIN source manager
 * talk. An operation is named by a data group, a data type and a message, its outcome by a return
 * code, and its payload is one of the records. The field order and the packing form the binary
 * contract, so a reordered or widened field would make the other side read wrong bytes.
 */
#pragma once
// The structures and codes of the TWAIN protocol 1.8 that the scanner
// manager uses, with the protocol's 2-byte packing. Handles are this
// program's memory blocks and window targets.
#include <cstdint>

#include "platform/Clipboard.h"
#include "platform/UiPoster.h"

using TW_INT16 = int16_t;
using TW_UINT16 = uint16_t;
using TW_INT32 = int32_t;
using TW_UINT32 = uint32_t;
using TW_BOOL = uint16_t;
using TW_STR32 = char[34];

// The groups are bits, so they can be combined in SupportedGroups: control and image together give
// 0x0001 | 0x0002 = 3.
enum : TW_UINT32 { DG_CONTROL = 0x0001, DG_IMAGE = 0x0002 };
enum : TW_UINT16 {
    DAT_CAPABILITY = 0x0001,
    DAT_EVENT = 0x0002,
    DAT_IDENTITY = 0x0003,
    DAT_PARENT = 0x0004,
    DAT_PENDINGXFERS = 0x0005,
    DAT_STATUS = 0x0008,
    DAT_USERINTERFACE = 0x0009,
    DAT_IMAGEINFO = 0x0101,
    DAT_IMAGENATIVEXFER = 0x0104,
};
enum : TW_UINT16 {
    MSG_NULL = 0x0000,
    MSG_GET = 0x0001,
    MSG_GETDEFAULT = 0x0003,
    MSG_SET = 0x0006,
    MSG_XFERREADY = 0x0101,
    MSG_CLOSEDSREQ = 0x0102,
    MSG_OPENDSM = 0x0301,
    MSG_CLOSEDSM = 0x0302,
    MSG_OPENDS = 0x0401,
    MSG_CLOSEDS = 0x0402,
    MSG_USERSELECT = 0x0403,
    MSG_DISABLEDS = 0x0501,
    MSG_ENABLEDS = 0x0502,
    MSG_PROCESSEVENT = 0x0601,
    MSG_ENDXFER = 0x0701,
};
// Return codes share numbers with the other lists (4 is also DAT_PARENT), so a value has meaning
// just in its own position of a call.
enum : TW_UINT16 {
    TWRC_SUCCESS = 0,
    TWRC_FAILURE = 1,
    TWRC_CHECKSTATUS = 2,
    TWRC_CANCEL = 3,
    TWRC_DSEVENT = 4,
    TWRC_NOTDSEVENT = 5,
    TWRC_XFERDONE = 6,
};
enum : TW_UINT16 { CAP_XFERCOUNT = 0x0001, ICAP_XFERMECH = 0x0103 };
enum : TW_UINT16 { TWON_ONEVALUE = 5 };
enum : TW_UINT16 { TWSX_NATIVE = 0 };
enum : TW_UINT16 { TWLG_USA = 13, TWCY_USA = 1 };
enum : TW_UINT16 {
    TWTY_INT8 = 0x0000,
    TWTY_INT16 = 0x0001,
    TWTY_INT32 = 0x0002,
    TWTY_UINT8 = 0x0003,
    TWTY_UINT16 = 0x0004,
    TWTY_UINT32 = 0x0005,
    TWTY_BOOL = 0x0006,
    TWTY_FIX32 = 0x0007,
    TWTY_FRAME = 0x0008,
    TWTY_STR32 = 0x0009,
    TWTY_STR64 = 0x000a,
    TWTY_STR128 = 0x000b,
    TWTY_STR255 = 0x000c,
};

#pragma pack(push, 2)
// A fixed-point number worth Whole + Frac / 65536: 300.5 is Whole 300 with Frac 32768, and -0.5 is
// Whole -1 with Frac 32768.
struct TW_FIX32 {
    TW_INT16 Whole;
    TW_UINT16 Frac;
};
struct TW_VERSION {
    TW_UINT16 MajorNum;
    TW_UINT16 MinorNum;
    TW_UINT16 Language;
    TW_UINT16 Country;
    TW_STR32 Info;
};
struct TW_IDENTITY {
    TW_UINT32 Id;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor;
    TW_UINT16 ProtocolMinor;
    TW_UINT32 SupportedGroups;
    TW_STR32 Manufacturer;
    TW_STR32 ProductFamily;
    TW_STR32 ProductName;
};
struct TW_USERINTERFACE {
    TW_BOOL ShowUI;
    TW_BOOL ModalUI;
    UiTarget hParent;
};
struct TW_CAPABILITY {
    TW_UINT16 Cap;
    TW_UINT16 ConType;
    HGLOBAL hContainer;
};
// With the 2-byte packing Item starts at offset 2; natural alignment would move it to offset 4 and
// make the record 8 bytes.
struct TW_ONEVALUE {
    TW_UINT16 ItemType;
    TW_UINT32 Item;
};
struct TW_EVENT {
    void* pEvent;
    TW_UINT16 TWMessage;
};
struct TW_IMAGEINFO {
    TW_FIX32 XResolution;
    TW_FIX32 YResolution;
    TW_INT32 ImageWidth;
    TW_INT32 ImageLength;
    TW_INT16 SamplesPerPixel;
    TW_INT16 BitsPerSample[8];
    TW_INT16 BitsPerPixel;
    TW_BOOL Planar;
    TW_INT16 PixelType;
    TW_UINT16 Compression;
};
struct TW_PENDINGXFERS {
    TW_UINT16 Count;
    TW_UINT32 EOJ;
};
#pragma pack(pop)

// 4 (Id) + 42 (Version) + 4 (protocol numbers) + 4 (groups) + 3 x 34 (strings) = 156; natural
// alignment would pad before SupportedGroups.
static_assert(sizeof(TW_IDENTITY) == 156, "TWAIN identity keeps the protocol's packing");
static_assert(sizeof(TW_ONEVALUE) == 6, "TWAIN one-value container keeps the protocol's packing");
