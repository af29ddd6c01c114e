#pragma once

#include "brain/Logistic.hpp"

/// A network of one hidden layer whose shape is known when the program is compiled, evaluated as
/// straight-line code: the same sums in the same order and the same activation as `NeuralNet`
/// evaluates layer by layer, so the results agree with it bit for bit.
template <int Inputs, int Hidden, int Outputs>
class FixedNet {
public:
    /// Weights one evaluation reads: each hidden neuron's bias and input weights, then each
    /// output neuron's bias and hidden weights, as `NeuralNet` lays them out.
    static constexpr int weightCount = Hidden * (Inputs + 1) + Outputs * (Hidden + 1);

    /// Runs the network on `inputs` with `weights`; fills `hidden` and `outputs`. Each neuron's
    /// activation is `activation`: `NeuralNet`'s own by default, or the fast maths' `fastLogistic`.
    template <double (*activation)(double) = logistic>
    static void evaluate(const double* weights, const double* inputs, double* hidden, double* outputs)
    {
        layer<Inputs, Hidden, activation>(weights, inputs, hidden);
        layer<Hidden, Outputs, activation>(weights + Hidden * (Inputs + 1), hidden, outputs);
    }

private:
    template <int In, int Out, double (*activation)(double)>
    static void layer(const double* weights, const double* in, double* out)
    {
        // Unrolled whole: without the loops' bookkeeping, the sums are all that is left.
#pragma GCC unroll 8
        for (int i = 0; i < Out; ++i) {
            // Each block starts with the neuron's bias; its input weights follow.
            const double* block = weights + i * (In + 1);
            double sum = 0.0;
#pragma GCC unroll 8
            for (int k = 0; k < In; ++k)
                sum += block[1 + k] * in[k];
            out[i] = activation(sum + block[0]);
        }
    }
};
