#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

TEST (VantrelProcessor, ConstructionLoadsNothingAndBindsEveryParameterInLayoutOrder)
{
    VantrelProcessor p;
    const VantrelProcessorProbe probe (p);
    EXPECT_EQ (p.sampleHolder.getCurrent(), nullptr);
    EXPECT_TRUE (p.library.getFiles().empty());
    EXPECT_TRUE (probe.samplePath().isEmpty());
    EXPECT_TRUE (probe.loadError().isEmpty());
    EXPECT_FALSE (probe.loading());
    EXPECT_EQ (probe.loadGeneration(), 0);
    EXPECT_TRUE (probe.alive());
    EXPECT_EQ (probe.sampleRate(), 44100.0);

    for (int i = 0; i < param::count; ++i)
    {
        ASSERT_NE (probe.binding ((param::Index) i), nullptr) << param::ids[(size_t) i];
        EXPECT_EQ (probe.binding ((param::Index) i), p.getEffectiveValuePointer (param::ids[(size_t) i]));
        EXPECT_EQ (p.getParameters()[i]->getName (64), p.getParameter (param::ids[(size_t) i])->getName (64));
    }
}

TEST (VantrelProcessor, BindingsReadPlainValues)
{
    VantrelProcessor p;
    const VantrelProcessorProbe probe (p);
    setParam (p, "rate", 14.0f);
    setParam (p, "cutoff", 1234.0f);
    setParam (p, "keytrack", 0.0f);
    EXPECT_FLOAT_EQ (probe.binding (param::rate)->load(), 14.0f);
    EXPECT_NEAR (probe.binding (param::cutoff)->load(), 1234.0f, 0.01f);
    EXPECT_EQ (probe.binding (param::keytrack)->load(), 0.0f);
}

TEST (VantrelProcessor, RandomLeavesTheExcludedParametersAlone)
{
    VantrelProcessor p;
    for (const char* id : { "source", "manual", "freerun", "volume", "mix" })
        EXPECT_FALSE (p.isRandomizable (id)) << id;
    for (const char* id : { "rate", "cutoff", "jump", "history", "keytrack" })
        EXPECT_TRUE (p.isRandomizable (id)) << id;
}
