#pragma once
// Moving entries of the current palette as the image sees them. The pixels
// of every page drawn with that palette and the draw and back colours go with
// their entries, so every page's composed picture stays as it was. Entries
// whose index the picture relies on stay where they are: in chip mode the
// row starts, whose cells are transparent; and the back entry while a page
// drawn with another palette keeps its pixels, since every page shares the
// one back index.
#include <array>
#include <cstdint>

class CImageEditor;

// For every destination entry j the entry whose colour it receives.
using PaletteOrder = std::array<uint8_t, 256>;
using EntryMarks = std::array<uint8_t, 256>;

PaletteOrder IdentityOrder();
PaletteOrder InvertOrder(const PaletteOrder& order);

// chipRows false: without the row starts, for a change that leaves chip mode.
EntryMarks FixedEntries(const CImageEditor& engine, bool chipRows = true);
// The same arrangement with the marked entries in place: the others keep the
// order the arrangement gives them and fill the remaining slots in turn (a
// packing; a sort leaves the marked entries out as it leaves out unselected ones).
PaletteOrder KeepEntriesInPlace(const PaletteOrder& order, const EntryMarks& fixed);
// The same moves with the marked entries in place: each is taken out of its
// cycle, so an exchange with one of them is left out and every other
// exchange or shift stays as it was (drags, selection moves).
PaletteOrder KeepEntriesOutOfMoves(const PaletteOrder& order, const EntryMarks& fixed);
PaletteOrder FitMove(const CImageEditor& engine, const PaletteOrder& order);

// map: old index to new index (several old ones may share a new one). Remaps
// the pixels of the pages drawn with the current palette and moves the draw
// and back colours of an indexed document with their entries.
void RemapEntries(CImageEditor& engine, const uint8_t* map);
// The pixels and colours follow a reordering: RemapEntries with its inverse.
void FollowOrder(CImageEditor& engine, const PaletteOrder& order);
