/*
 * Owns the curve points through unique pointers, and hands each new point a back pointer to this
 * collection. A point's setters route their change announcements through BeforeChange and
 * AfterChange here, while structural edits (Insert, Delete, Assign, Clear, SetText) announce
 * nothing. Text and SetText give a line-based form that reads back the same values.
 */
#include "nodes/TzmDXScalePoints.h"

#include "engine/TzmWStream.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace nd {

TzmDXScalePoint& TzmDXScalePoints::Add()
{
    const TDXdb inputDb = points_.empty() ? 0.0 : points_.back()->inputDb_ + 1.0;
    return Insert(Count(), inputDb, inputDb);
}

TzmDXScalePoint& TzmDXScalePoints::Insert(int index, TDXdb inputDb, TDXdb outputDb, bool canDelete)
{
    // Out-of-range indexes are clamped: with 3 points, index 7 appends at 3 and index -2 inserts
    // at 0. Neither order nor the 1 dB gap is checked here.
    index = std::clamp(index, 0, Count());
    auto point = std::make_unique<TzmDXScalePoint>(*this, inputDb, outputDb, canDelete);
    return **points_.insert(points_.begin() + index, std::move(point));
}

void TzmDXScalePoints::Delete(int index)
{
    if (index >= 0 && index < Count())
        points_.erase(points_.begin() + index);
}

void TzmDXScalePoints::Assign(const TzmDXScalePoints& other)
{
    // Without this check, clearing points_ would empty other before it is copied.
    if (&other == this)
        return;
    points_.clear();
    // The copies are owned by this collection, so their setters announce to this collection's
    // node, not to other's.
    for (const auto& p : other.points_)
        Insert(Count(), p->inputDb_, p->outputDb_, p->canDelete_);
}

bool TzmDXScalePoints::SameAs(const TzmDXScalePoints& other) const
{
    // Collections of different length compare unequal, and values are compared exactly.
    return std::equal(points_.begin(), points_.end(), other.points_.begin(), other.points_.end(),
        [](const auto& a, const auto& b) {
            return a->inputDb_ == b->inputDb_ && a->outputDb_ == b->outputDb_
                && a->canDelete_ == b->canDelete_;
        });
}

std::vector<CurvePoint> TzmDXScalePoints::Levels() const
{
    std::vector<CurvePoint> levels;
    levels.reserve(points_.size());
    for (const auto& p : points_)
        levels.push_back({ p->inputDb_, p->outputDb_ });
    return levels;
}

std::string TzmDXScalePoints::Text() const
{
    std::ostringstream text;
    // The classic locale and 17 digits give '.' as the decimal point and let double values read
    // back exactly through SetText.
    text.imbue(std::locale::classic());
    text.precision(17);
    for (const auto& p : points_) {
        // A newline goes between points and none after the last one, so an empty collection gives
        // an empty string.
        if (p.get() != points_.front().get())
            text << '\n';
        text << p->inputDb_ << ' ' << p->outputDb_ << ' ' << (p->canDelete_ ? "true" : "false");
    }
    return text.str();
}

void TzmDXScalePoints::SetText(const std::string& text)
{
    struct Row {
        double in, out;
        bool canDelete;
    };
    std::vector<Row> rows;
    std::istringstream lines(text);
    std::string line;
    // All lines are parsed before points_ is touched, so a bad line throws with the collection
    // unchanged. Blank lines, including those holding only spaces, tabs or CR, are skipped.
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        Row row {};
        std::string canDelete, rest;
        // A line needs exactly three fields. A missing, unparsable or extra field, a non-finite
        // number, or a flag other than true or false rejects the line.
        if (!(fields >> row.in >> row.out >> canDelete) || (fields >> rest)
            || !std::isfinite(row.in) || !std::isfinite(row.out)
            || (canDelete != "true" && canDelete != "false"))
            throw std::invalid_argument(
                "not a curve point (input dB, output dB, true or false): " + line);
        row.canDelete = canDelete == "true";
        rows.push_back(row);
    }
    points_.clear();
    for (const Row& r : rows) {
        // Add is used only to create an owned point, and its values are overwritten. Each input is
        // raised to at least 1 dB above the previous one: rows "0 0 true" and "-5 -5 true" give
        // inputs 0 and 1.
        TzmDXScalePoint& p = Add();
        p.canDelete_ = r.canDelete;
        p.outputDb_ = r.out;
        p.inputDb_ = points_.size() > 1 ? std::max(r.in, Item(Count() - 2).inputDb_ + 1.0) : r.in;
    }
}

void TzmDXScalePoints::BeforeChange()
{
    // Without a node, edits of single points are announced to no one.
    if (node_)
        node_->BeforeChange();
}

void TzmDXScalePoints::AfterChange()
{
    if (node_)
        node_->AfterChange();
}

int TzmDXScalePoints::IndexOf(const TzmDXScalePoint* point) const
{
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (points_[i].get() == point)
            return static_cast<int>(i);
    // Returns -1 for a point not held here; SetzmDXInputdB then applies no neighbour limits.
    return -1;
}

} // namespace nd
