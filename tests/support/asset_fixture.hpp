// A small asset table built in memory, compressed like the generated one.
#pragma once

#include <brotli/encode.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "lib/assets/asset_table.hpp"

namespace lumaro::testing {

// The entries point into buffers that the fixture owns, so it must outlive any use of them. A
// copied fixture's entries would still point into the original.
class AssetFixture {
public:
    AssetFixture(std::initializer_list<std::pair<std::string, std::string>> list) {
        std::vector<std::pair<std::string, std::string>> files(list);
        // Sorting by path gives the table one order, however the test listed its files.
        std::sort(files.begin(), files.end());
        for (auto& [path, raw] : files) {
            std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(raw.size()) + 16);
            // The size goes in as the room available and comes back as the bytes written, to which
            // the buffer is then cut.
            std::size_t size = out.size();
            BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                                  reinterpret_cast<const uint8_t*>(raw.data()), &size, out.data());
            out.resize(size);
            paths_.push_back(path);
            compressed_.push_back(std::move(out));
            raw_sizes_.push_back(raw.size());
        }
        // Entries are made in a second pass, once the other vectors have stopped growing, because
        // growth moves their elements.
        for (std::size_t i = 0; i < paths_.size(); ++i)
            entries_.push_back({paths_[i], compressed_[i].data(), compressed_[i].size(), raw_sizes_[i]});
    }

    AssetTable table() const { return entries_; }
    std::vector<AssetEntry>& entries() { return entries_; }

private:
    std::vector<std::string> paths_;
    std::vector<std::vector<unsigned char>> compressed_;
    std::vector<std::size_t> raw_sizes_;
    std::vector<AssetEntry> entries_;
};

}  // namespace lumaro::testing
