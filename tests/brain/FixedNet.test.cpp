#include "brain/FixedNet.hpp"
#include "brain/NeuralNet.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using LadybugNet = FixedNet<6, 7, 2>;

/// Equal to the bit: the ladybugs' paths depend on every one of them.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(FixedNet, ReadsAsManyWeightsAsTheLayeredNetwork)
{
    NeuralNet net(6, 2);
    net.addLayer(7);
    EXPECT_EQ(LadybugNet::weightCount, net.weightCount());
}

TEST(FixedNet, AgreesWithTheLayeredNetworkToTheBit)
{
    NeuralNet net(6, 2);
    net.addLayer(7);
    std::mt19937_64 draws(7);
    // Genes as the breeding makes them, inputs as the receptors give them, and values far
    // outside both, where the activation saturates.
    std::uniform_real_distribution<double> gene(-1.0, 1.0);
    std::uniform_real_distribution<double> input(0.0, 1.0);
    std::uniform_real_distribution<double> wide(-800.0, 800.0);
    std::vector<double> weights(LadybugNet::weightCount);
    double inputs[6];
    double hidden[7];
    double outputs[2];
    for (int trial = 0; trial < 20000; ++trial) {
        const bool saturating = trial % 10 == 0;
        for (double& w : weights)
            w = saturating ? wide(draws) : gene(draws);
        for (double& x : inputs)
            x = trial % 3 == 0 ? 0.0 : input(draws);
        net.weights = weights.data();
        const double* expected = net.feedForward(inputs);
        LadybugNet::evaluate(weights.data(), inputs, hidden, outputs);
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(sameBits(hidden[i], net.layers.back().outputs[i])) << "trial " << trial << ", hidden " << i;
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(sameBits(outputs[i], expected[i])) << "trial " << trial << ", output " << i;
    }
}

// The fast maths run the same sums with `fastLogistic`: each hidden neuron within that
// activation's tolerance (2.5e-7) of the program's, and each output within its own plus what
// seven hidden differences carry through weights of at most 1 and a slope of at most 1/4.
TEST(FixedNet, WithTheFastActivationStaysWithinItsToleranceOfTheProgramsNetwork)
{
    constexpr double hiddenTolerance = 2.5e-7;
    constexpr double outputTolerance = hiddenTolerance + 7 * hiddenTolerance / 4;
    std::mt19937_64 draws(11);
    std::uniform_real_distribution<double> gene(-1.0, 1.0);
    std::uniform_real_distribution<double> input(0.0, 1.0);
    std::vector<double> weights(LadybugNet::weightCount);
    double inputs[6];
    double hidden[7];
    double outputs[2];
    double fastHidden[7];
    double fastOutputs[2];
    for (int trial = 0; trial < 20000; ++trial) {
        for (double& w : weights)
            w = gene(draws);
        for (double& x : inputs)
            x = input(draws);
        LadybugNet::evaluate(weights.data(), inputs, hidden, outputs);
        LadybugNet::evaluate<fastLogistic>(weights.data(), inputs, fastHidden, fastOutputs);
        for (int i = 0; i < 7; ++i)
            ASSERT_NEAR(fastHidden[i], hidden[i], hiddenTolerance) << "trial " << trial << ", hidden " << i;
        for (int i = 0; i < 2; ++i)
            ASSERT_NEAR(fastOutputs[i], outputs[i], outputTolerance) << "trial " << trial << ", output " << i;
    }
}
