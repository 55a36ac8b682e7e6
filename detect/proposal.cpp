/*
 * Turns a detection's groups into self-contained proposals, and accepted proposals into edits of a
 * measurement. proposalsFor and acceptingEdits each number against a scratch copy of the
 * measurement that takes every number as it is given out, so later groups never reuse an earlier
 * one's. The spots of the measurement are rebuilt from each proposal's own spots, by centre and
 * area.
 */
#include "proposal.h"

#include "outline.h"

#include <algorithm>

namespace detect {

namespace {

bool holdsMeasuredSpot(const Detection& detection, const DetectedGroup& group, const measure::Measurement& measurement)
{
    // The group counts as measured at the first detected spot whose outline holds any spot of any
    // measured group.
    for (const std::size_t s : group.spots)
        for (const measure::Group& measured : measurement.groups())
            for (const measure::Spot& spot : measured.spots)
                if (insideOutline(detection.spots[s].outline, spot))
                    return true;
    return false;
}

} // namespace

std::vector<Proposal> proposalsFor(const Detection& detection, const measure::Measurement& measurement)
{
    // The numbers are taken in turn from a copy that receives each
    // proposal's number as a group, so that they follow nextGroupNumber.
    measure::Measurement numbering = measurement;
    const bool ownNumbers = measurement.groups().empty();
    std::vector<Proposal> proposals;
    for (const DetectedGroup& group : detection.groups) {
        if (holdsMeasuredSpot(detection, group, measurement))
            continue;
        const int number = ownNumbers ? group.number : numbering.nextGroupNumber();
        // A number of 0, or one the copy already holds (say two detected groups with the same own
        // number), drops the group.
        if (number == 0 || numbering.group(number))
            continue;
        // Inserting an empty group into the copy reserves the number, so that the next
        // nextGroupNumber call passes it.
        numbering.apply(measure::InsertGroup{measure::Group{number, {}}});
        Proposal p;
        p.group = group;
        p.group.number = number;
        p.group.spots.clear();
        // The detection's spot indices become this proposal's own: group spots {4, 7} become {0,
        // 1}.
        for (const std::size_t s : group.spots) {
            p.group.spots.push_back(p.spots.size());
            p.spots.push_back(detection.spots[s]);
            p.spots.back().group = number;
        }
        proposals.push_back(std::move(p));
    }
    return proposals;
}

measure::Group acceptedGroup(const Proposal& proposal, int number)
{
    measure::Group g{number, {}, proposal.group.zurichClass};
    for (const std::size_t s : proposal.group.spots)
        g.spots.emplace_back(proposal.spots[s].centre, proposal.spots[s].areaMsh);
    return g;
}

std::vector<measure::Edit> acceptingEdits(const measure::Measurement& measurement,
                                          const std::vector<const Proposal*>& proposals)
{
    measure::Measurement after = measurement;
    std::vector<measure::Edit> edits;
    for (const Proposal* p : proposals) {
        const int number = after.group(p->group.number) ? after.nextGroupNumber() : p->group.number;
        if (number == 0)
            continue;
        edits.push_back(measure::InsertGroup{acceptedGroup(*p, number)});
        after.apply(edits.back());
    }
    return edits;
}

std::vector<measure::Edit> acceptingInto(const measure::Measurement& measurement, const Proposal& proposal, int group)
{
    const measure::Group* target = measurement.group(group);
    // A missing target group starts at place 0; each spot then goes one place after the previous
    // one.
    std::size_t place = target ? target->spots.size() : 0;
    std::vector<measure::Edit> edits;
    for (const std::size_t s : proposal.group.spots)
        edits.push_back(measure::InsertSpot{group, place++,
                                            measure::Spot(proposal.spots[s].centre, proposal.spots[s].areaMsh)});
    return edits;
}

} // namespace detect
