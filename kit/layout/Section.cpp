/*
 * Builds bands and stacks and measures the section tree bottom-up, each parent from the sizes its
 * children have just written. Placement reads these sizes, so measure() has to run first. The
 * margins added here must agree with the offsets the solver places at.
 */
#include "kit/layout/Section.h"

#include "kit/layout/RowMetrics.h"

#include <algorithm>

namespace rv::layout
{
Section::Section (juce::String sectionId, juce::String sectionTitle, std::initializer_list<Row> sectionRows,
                  juce::String sectionHeaderView)
    : id (std::move (sectionId)), title (std::move (sectionTitle)), headerView (std::move (sectionHeaderView)),
      rows (sectionRows)
{
}

namespace
{
Section withChildren (int kind, std::initializer_list<Section> children)
{
    Section section;
    section.kind = kind;
    section.children = children;
    return section;
}

/** The gaps of 8 units between n sections side by side or one under the other. */
float gaps (size_t n)
{
    // The test also keeps n - 1 from wrapping round when there are no children.
    return n > 1 ? 8.0f * (float) (n - 1) : 0.0f;
}
} // namespace

Section band (std::initializer_list<Section> children)
{
    return withChildren (Section::Band, children);
}

Section stack (std::initializer_list<Section> children)
{
    return withChildren (Section::Stack, children);
}

void Section::measure()
{
    if (kind == Band || kind == Stack)
    {
        float sum = 0.0f, widest = 0.0f, tallest = 0.0f;
        for (auto& child : children)
        {
            child.measure();
            sum += kind == Band ? child.width : child.height;
            widest = std::max (widest, child.width);
            tallest = std::max (tallest, child.height);
        }
        // Two children 300 and 200 wide make a band of 508 and a stack of 300.
        width = kind == Band ? sum + gaps (children.size()) : widest;
        height = kind == Band ? tallest : sum + gaps (children.size());
        return;
    }

    // 24 units of title bar above the rows and 12 below them, plus 48 for the header view.
    const float header = headerView.isNotEmpty() ? 84.0f : 36.0f;
    if (! columns.empty())
    {
        float widest = 0.0f;
        for (const auto& column : columns)
            for (const auto& row : column.rows)
                widest = std::max (widest, rowWidth (row));
        // Every column gets the width of the widest row found in any of them.
        columnWidth = widest;
        width = columnWidth * (float) columns.size() + 24.0f;
        float sum = 0.0f;
        // Only the first column's rows count towards the height; the 20 added below is the
        // columns' title row.
        for (const auto& row : columns.front().rows)
            sum += rowMetrics (row.kind).compactHeight;
        height = header + 20.0f + sum;
        return;
    }

    float widest = 0.0f, sum = 0.0f;
    for (const auto& row : rows)
    {
        widest = std::max (widest, rowWidth (row));
        sum += rowMetrics (row.kind).height;
    }
    width = widest + 24.0f;
    height = header + sum;
}

bool Section::stretches() const
{
    return stretch || std::any_of (children.begin(), children.end(), [] (const Section& child) { return child.stretches(); });
}
} // namespace rv::layout
