#pragma once

/// One logistic unit. It owns nothing: it reads its inputs from another layer's outputs or from
/// the caller's input array, and its weights from the array the network is pointed at.
class Neuron {
public:
    /// How many values the neuron reads from `inputs`.
    int inputCount = 0;
    /// The values it reads; not owned.
    const double* inputs = nullptr;

    /// Sum of weights[k] × inputs[k] over the inputs, in input order. `weights` points just after
    /// the neuron's bias.
    double weightedSum(const double* weights) const;
};
