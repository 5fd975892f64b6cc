#pragma once
#include "results/CoinReward.h"

// A reward token of the collection book's detail view: flies the note token's paths to its target
// and only removes itself on arrival (no pulse, no sound).
class BookReward : public CoinReward {
public:
    // Builds one token node (picture and behaviour) as the last child of parent.
    static BookReward& Create(cl::Node& parent);

protected:
    void Arrive(int sound) override;
};
