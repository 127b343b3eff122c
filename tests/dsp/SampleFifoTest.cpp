#include "DspMath.h"
#include "SampleFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <random>
#include <thread>
#include <vector>

using morva::dsp::SampleFifo;

namespace
{
std::vector<float> ramp (int n, float first)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = first + (float) i;
    return x;
}
} // namespace

TEST (SampleFifo, SequencesOfPushesAndPullsKeepOrderAndDropOnlyWhatDoesNotFit)
{
    // Each operation is checked against a plain bounded queue: it holds capacity - 1 samples,
    // a push keeps what fits, a pull takes the oldest.
    struct Op
    {
        bool push;
        int count;
        int expected; // what the call should report
    };
    struct Case
    {
        const char* name;
        std::vector<Op> ops;
    };
    const Case cases[] = {
        { "10000 into an empty ring of 8192 keeps 8191", { { true, 10000, 8191 }, { false, 20000, 8191 } } },
        { "pulling from an empty ring gives nothing", { { false, 512, 0 }, { true, 3, 3 }, { false, 512, 3 }, { false, 512, 0 } } },
        { "a push that wraps the end comes out in order", { { true, 6000, 6000 }, { false, 6000, 6000 }, { true, 5000, 5000 }, { false, 2500, 2500 }, { false, 5000, 2500 } } },
        { "with no reader, blocks fill the ring once and are then dropped",
          { { true, 4096, 4096 }, { true, 4096, 4095 }, { true, 512, 0 }, { true, 512, 0 }, { false, 1000, 1000 }, { true, 512, 512 }, { true, 512, 488 }, { false, 10000, 8191 } } },
        { "pulls of odd sizes across many turns", { { true, 7000, 7000 }, { false, 6999, 6999 }, { true, 8000, 8000 }, { false, 1, 1 }, { true, 300, 191 }, { false, 9000, 8191 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SampleFifo fifo;
        ASSERT_EQ (fifo.getCapacity(), 8192);
        std::deque<float> model;
        float next = 0.0f;
        int step = 0;
        for (const auto& op : c.ops)
        {
            SCOPED_TRACE (step++);
            if (op.push)
            {
                const auto block = ramp (op.count, next);
                next += (float) op.count;
                const int stored = fifo.push (block.data(), op.count);
                EXPECT_EQ (stored, op.expected);
                for (int i = 0; i < stored; ++i)
                    model.push_back (block[(size_t) i]);
            }
            else
            {
                std::vector<float> out ((size_t) op.count, -1.0f);
                const int got = fifo.pull (out.data(), op.count);
                EXPECT_EQ (got, op.expected);
                for (int i = 0; i < got; ++i)
                {
                    ASSERT_FALSE (model.empty());
                    ASSERT_EQ (out[(size_t) i], model.front()) << "sample " << i;
                    model.pop_front();
                }
                for (int i = got; i < op.count; ++i)
                    ASSERT_EQ (out[(size_t) i], -1.0f) << "written past what was pulled";
            }
            EXPECT_EQ (fifo.getNumReady(), (int) model.size());
            EXPECT_EQ (fifo.getFreeSpace(), 8191 - (int) model.size());
        }
    }
}

TEST (SampleFifo, NothingIsLostOrReorderedBetweenTwoThreads)
{
    // The producer pushes a counting sequence in blocks of varying size and carries on from
    // what was stored; the consumer pulls varying amounts and checks the sequence. A small ring
    // makes both sides wrap and meet the full and empty states constantly.
    for (int capacity : { 8192, 61 })
    {
        SCOPED_TRACE (capacity);
        SampleFifo fifo (capacity);
        constexpr int total = 1 << 21; // floats count exactly far beyond this
        std::atomic<bool> failed { false };

        std::thread producer ([&]
        {
            std::mt19937 rng (1);
            std::uniform_int_distribution<int> size (1, 700);
            std::vector<float> block (700);
            int next = 0;
            while (next < total)
            {
                const int n = std::min (size (rng), total - next);
                for (int i = 0; i < n; ++i)
                    block[(size_t) i] = (float) (next + i);
                next += fifo.push (block.data(), n);
                if (failed.load())
                    return;
            }
        });

        std::mt19937 rng (2);
        std::uniform_int_distribution<int> size (1, 3000);
        std::vector<float> out (3000);
        int expected = 0;
        while (expected < total && ! failed.load())
        {
            const int got = fifo.pull (out.data(), size (rng));
            for (int i = 0; i < got; ++i)
                if (! morva::dsp::exactlyEqual (out[(size_t) i], (float) (expected + i)))
                {
                    ADD_FAILURE() << "expected " << expected + i << ", got " << out[(size_t) i];
                    failed = true;
                    break;
                }
            expected += got;
        }
        producer.join();
        EXPECT_EQ (expected, total);
        EXPECT_EQ (fifo.getNumReady(), 0);
    }
}

TEST (SampleFifo, ADroppingProducerLosesOnlyTheTailsThatDidNotFit)
{
    // As on the audio thread: each block is pushed once and what does not fit is gone. The
    // consumer must receive exactly the stored prefixes, in order.
    SampleFifo fifo (512);
    constexpr int blocks = 20000, blockSize = 200;
    std::vector<int> stored ((size_t) blocks, 0);

    std::thread producer ([&]
    {
        std::vector<float> block (blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i)
                block[(size_t) i] = (float) (b * blockSize + i);
            stored[(size_t) b] = fifo.push (block.data(), blockSize);
        }
    });

    std::vector<float> received;
    std::vector<float> out (300);
    auto drain = [&]
    {
        const int got = fifo.pull (out.data(), 300);
        received.insert (received.end(), out.begin(), out.begin() + got);
        return got;
    };
    // Stop draining once the producer is done and the ring is empty.
    std::atomic<bool> done { false };
    std::thread watcher ([&] { producer.join(); done = true; });
    while (! done.load())
        drain();
    while (drain() > 0) {}
    watcher.join();

    std::vector<float> expected;
    for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < stored[(size_t) b]; ++i)
            expected.push_back ((float) (b * blockSize + i));
    EXPECT_EQ (received, expected);
}
