#pragma once
// The drive-ID range that the ID-range search probes, read from the text the user typed
// ("first-last"), and the progress value of each ID in it.

#include <QString>

#include <optional>

class IdRange
{
public:
    // Addressable drive IDs; 255 is the broadcast address, which every drive answers.
    static constexpr int kFirstId = 1;
    static constexpr int kLastId = 254;

    // Splits at every "-" (empty parts kept); the first two parts are the bounds in
    // decimal, a part that is not a number counts as 0, further parts are ignored.
    // Nothing when there are fewer than two parts or the bounds are out of order or range.
    static std::optional<IdRange> parse(const QString& text);

    int first() const { return first_; }
    int last() const { return last_; }
    int count() const { return last_ - first_ + 1; }

    // 0..100 for an ID of the range: (id - first) * 100 / (last - first), 0 for one ID.
    int progressValue(int id) const;

private:
    IdRange(int first, int last) : first_(first), last_(last) {}

    int first_;
    int last_;
};
