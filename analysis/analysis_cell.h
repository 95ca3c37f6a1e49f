#pragma once

// The accumulator of one analysis cell. Binning adds samples; a regression fixes the figures.
struct analysis_cell
{
    double min = 0;
    double max = 0;
    double sum = 0;  // for a fixed cell, the cell's value
    double calc = 0; // result of the analysis' expression
    int count = 0;   // for a fixed cell, the count the regression gave
    bool fixed = false;

    void add_sample(double v)
    {
        fixed = false;
        if (count == 0)
        {
            min = v;
            max = v;
        }
        else if (v < min)
            min = v;
        else if (v > max)
            max = v;
        ++count;
        sum += v;
    }

    // The regression's figures; calc is left alone.
    void fix(double value, int fixed_count, double smallest, double largest)
    {
        sum = value;
        count = fixed_count;
        min = smallest;
        max = largest;
        fixed = true;
    }

    // Every figure but calc back to zero.
    void zero()
    {
        min = max = sum = 0;
        count = 0;
        fixed = false;
    }

    double average() const
    {
        if (fixed)
            return sum;
        return count != 0 ? sum / count : 0;
    }
};
