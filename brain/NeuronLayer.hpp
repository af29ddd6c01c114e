#pragma once

#include "brain/Logistic.hpp"
#include "brain/Neuron.hpp"

#include <memory>
#include <vector>

/// A fully connected layer of logistic neurons that all read the same input array.
class NeuronLayer {
public:
    /// A layer of `neuronCount` unwired neurons and an output array of as many values.
    explicit NeuronLayer(int neuronCount);

    /// Values each neuron reads; each neuron's weight block is this plus one (the bias) long.
    int inputsPerNeuron = 0;
    std::vector<Neuron> neurons;
    /// Results of the last evaluation, one per neuron. Allocated once: moving the layer keeps
    /// the array where it is, so the neurons of the layer before it may hold its address.
    std::unique_ptr<double[]> outputs;

    /// Points every neuron at `inputs`, which holds `inputCount` values.
    void wire(int inputCount, const double* inputs);

    /// Evaluates every neuron with the weight blocks starting at `weights`, each through
    /// `activation`; returns `outputs`.
    const double* evaluate(const double* weights, Activation activation);
};
