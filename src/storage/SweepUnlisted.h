#pragma once

namespace morvanta {

// What a listing keeps between calls is marked `listed` as each pass finds
// it: afterwards, every entry of `kept` that the pass did not mark is erased
// (its file is gone, changed or was not reached), and the marks of the rest
// are cleared for the next pass.
template <typename Map>
void sweepUnlisted(Map &kept)
{
    for (auto it = kept.begin(); it != kept.end();) {
        if (!it->second.listed) {
            it = kept.erase(it);
        } else {
            it->second.listed = false;
            ++it;
        }
    }
}

} // namespace morvanta
