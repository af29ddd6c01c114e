#pragma once

#include "brain/NeuronLayer.hpp"

#include <vector>

/// A feed-forward network of logistic layers without weights of its own: before each
/// `feedForward` it is pointed at a flat weight array (a ladybug's genes), read in place.
class NeuralNet {
public:
    /// A network whose only layer, of `outputCount` neurons, reads `inputCount` inputs.
    NeuralNet(int inputCount, int outputCount);

    int inputCount;
    /// The weights of the next `feedForward`, at least `weightCount()` of them; not owned.
    const double* weights = nullptr;
    /// The layers, output layer first; the last one reads the network's inputs.
    std::vector<NeuronLayer> layers;

    /// Puts a layer of `neuronCount` neurons on the input side.
    void addLayer(int neuronCount);

    /// Number of weights one `feedForward` reads: biases and input weights of every layer.
    int weightCount() const;

    /// Runs the network on `inputs` (at least `inputCount` values) with `weights`; returns the
    /// output layer's values, valid until the next call. Allocates nothing. Each neuron's
    /// activation is `activation`: the program's `logistic`, or the fast maths' `fastLogistic`.
    const double* feedForward(const double* inputs, Activation activation = logistic);
};
