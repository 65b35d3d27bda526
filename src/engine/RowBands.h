#pragma once
// A large render split into bands of rows that a few threads work on at
// once. One core cannot read a large page from memory as fast as the screen
// is written; several can. Each band writes only its own rows, and Run
// returns when every band is done.
#include <cstddef>
#include <functional>

namespace RowBands {

using Band = std::function<void(int first, int last)>;

// How many bands a job writing this many bytes is worth: 1 while waking the
// threads would cost more than they save.
int CountFor(size_t bytes);

// The size below which a job stays whole; tests lower it so that small
// pictures are split too. 0 restores the default.
void SetLeastBandBytes(size_t bytes);

// band(first, last) over consecutive near-equal parts of the rows 0..rows - 1,
// the calling thread taking its share. A call made while another runs (from
// another thread or from inside a band) works through its rows alone.
void Run(int rows, int bands, const Band& band);

}  // namespace RowBands
