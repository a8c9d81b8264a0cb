// Rule images for wipes, written straight as 640x480 .qvg files with a grey identity palette.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv::demo {

// Threshold of each screen pixel: the darkest (0) changes first.
using RuleFunction = std::function<uint8_t(int x, int y)>;

// The engine takes a rule image's index bytes as thresholds, so the palette must stay the
// identity: no quantiser may reorder it, and the file is written here rather than encoded.
std::vector<uint8_t> RuleQvg(const RuleFunction& threshold);

// Thresholds of the demo's three wipes.
uint8_t WipeLeftToRight(int x, int y);
uint8_t IrisFromCentre(int x, int y);
uint8_t BlindsDownward(int x, int y);

}  // namespace qv::demo
