// The one decision and its repair on a whole text, for the engine tests: the
// repair at once and in pieces of a given size.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "repair.h"

namespace cyr_test {

inline const unsigned char* Data(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

inline cyr::RepairOutcome Decide(const std::string& text, cyr::Method method = cyr::Method::Decision,
                                 cyr::RepairTrace* trace = nullptr) {
    return cyr::DecideText(Data(text), text.size(), true, method, trace);
}

inline std::string Repaired(const cyr::RepairOutcome& outcome, const std::string& text) {
    std::vector<unsigned char> out(cyr::RepairRoom(text.size()));
    const std::size_t n = cyr::RepairText(outcome, Data(text), text.size(), out.data());
    return std::string(reinterpret_cast<const char*>(out.data()), n);
}

// The repair of a text fed in pieces of `piece` bytes.
inline std::string RepairedInPieces(const cyr::RepairOutcome& outcome, const std::string& text, std::size_t piece) {
    cyr::RepairStream stream(outcome);
    std::string result;
    std::vector<unsigned char> out(cyr::RepairRoom(piece));
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const std::size_t n = stream.Feed(Data(text) + at, std::min(piece, text.size() - at), out.data());
        result.append(reinterpret_cast<const char*>(out.data()), n);
    }
    const std::size_t n = stream.Finish(out.data());
    return result.append(reinterpret_cast<const char*>(out.data()), n);
}

}  // namespace cyr_test
