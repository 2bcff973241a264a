// The Classic model's figures, bit for bit, as the straightforward calculation gave them: any
// change to the kernels, the matrix fill, the factorisation or the far-field sums must leave
// every stored figure of these designs exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/classic_solver.h"
#include "support/sample_designs.h"

namespace quelmar {
namespace {

using testing::designOf;

// Five elements of mixed thickness, one of them 1.2 wavelengths long, so that the cosine and
// sine integrals take both of their methods.
DesignRecord mixedFive() {
    DesignRecord d = designOf({0.51f, 0.47f, 1.2f, 0.43f, 0.44f}, {0, 0.15f, 0.4f, 0.7f, 0.95f});
    d.elementDiameter[1] = 0.002f;
    d.elementDiameter[3] = 0.012f;
    d.elementDiameter[5] = 0.0008f;
    return d;
}

// The benchmark's design: a 1 m wavelength, reflector, driven element and directors slowly
// getting shorter, about 0.2 m apart, 5 mm thick.
DesignRecord benchmarkYagi(int count) {
    DesignRecord d = designOf({}, {});
    d.elementCount = static_cast<int16_t>(count);
    for (int i = 1; i <= count; ++i) {
        d.elementDiameter[i] = 0.005f;
        if (i == 1) {
            d.elementLength[i] = 0.5f;
            d.elementSpacing[i] = 0;
        } else if (i == 2) {
            d.elementLength[i] = 0.47f;
            d.elementSpacing[i] = 0.2f;
        } else {
            d.elementLength[i] = 0.44f - 0.002f * static_cast<float>(i - 3);
            d.elementSpacing[i] =
                0.2f + 0.2f * static_cast<float>(i - 2) + 0.005f * static_cast<float>((i * 7) % 3);
        }
    }
    return d;
}

struct RecordedDesign {
    const char* name;
    DesignRecord design;
};

std::vector<RecordedDesign> recordedDesigns() {
    return {
        {"two elements", testing::twoElementCheck()},
        {"three elements", testing::threeElementCheck()},
        {"five mixed", mixedFive()},
        {"twelve at 144 MHz", testing::yagiDesign(12)},
        {"twenty-four", benchmarkYagi(24)},
    };
}

// What one design gave in one precision. The currents are element 1's real and imaginary
// parts, then element 2's, and so on: single-precision values for the single-precision
// solver, the double-precision ones for the double-precision solver.
struct RecordedFigures {
    const char* design;
    Precision precision;
    struct {
        float zinReal, zinImag, forwardGainRatio, frontToBackRatio, gainDbd, frontToBackDb;
    } figures;
    std::vector<double> currents;
};

const std::vector<RecordedFigures>& recordedFigures() {
    static const std::vector<RecordedFigures> figures = {
        {"two elements",
         Precision::Single,
         {36.099411f, 37.3066406f, 4.48717594f, 10.7353468f, 6.51973057f, 10.3081608f},
         {-0.00180350069, 0.0130446116, 0.0133951921, -0.0138431517}},
        {"two elements",
         Precision::Double,
         {36.0993652f, 37.3066406f, 4.48718262f, 10.735364f, 6.51973724f, 10.3081684f},
         {-0.0018034936641790904, 0.013044625451656529, 0.013395190571149089,
          -0.013843168302876322}},
        {"three elements",
         Precision::Single,
         {29.7655697f, -10.778594f, 6.02599096f, 614.117859f, 7.80028439f, 27.8825169f},
         {-0.00805777591, 0.00502157351, 0.0297011994, 0.0107552847, -0.00920324307,
          -0.0208561905}},
        {"three elements",
         Precision::Double,
         {29.7655392f, -10.7786369f, 6.02600002f, 614.124634f, 7.80029106f, 27.8825645f},
         {-0.0080577873690906871, 0.0050215655219249759, 0.029701195807613587, 0.010755336577168371,
          -0.0092032142019404881, -0.02085623029807071}},
        {"five mixed",
         Precision::Single,
         {32.311039f, 17.6287785f, 5.05793285f, 2.16702247f, 7.03973055f, 3.358634f},
         {-0.0059227068, 0.0138011277, 0.0238497108, -0.0130123105, 0.00388154387, 0.00113805698,
          -0.0022468532, 0.00972229615, 0.00737977447, -0.00253300159}},
        {"five mixed",
         Precision::Double,
         {32.3109894f, 17.628767f, 5.05794144f, 2.16702294f, 7.0397377f, 3.35863495f},
         {-0.0059227145430448243, 0.013801147914481155, 0.023849736096246087, -0.013012334794943408,
          0.0038815519931084141, 0.0011380526791030068, -0.0022468526898241832,
          0.0097223001794315266, 0.0073797822336578141, -0.0025330070240107382}},
        {"twelve at 144 MHz",
         Precision::Single,
         {11.8080854f, 1.76719141f, 11.9894028f, 92.093071f, 10.7879753f, 19.6422691f},
         {-0.0449649431,  0.0252522193,   0.0828324556,   -0.0123966588, 0.00898561906,
          -0.0294558369,  -0.0272116493,  -0.00903067552, -0.0364026539, 0.0155722285,
          -0.0156513359,  0.0249184892,   0.01451026,     0.014695676,   0.0310423747,
          -0.00470684888, 0.0245737713,   -0.0187239517,  0.00238951296, -0.01903864,
          -0.019766055,   -0.00738911005, -0.0295381919,  0.00812063366}},
        {"twelve at 144 MHz",
         Precision::Double,
         {11.808033f, 1.7672596f, 11.9894857f, 92.0931702f, 10.7880058f, 19.6422749f},
         {-0.0449649660579663,    0.025252614626048591,   0.082832668646447352,
          -0.012397223993362837,  0.0089855311010347567,  -0.029455982997584999,
          -0.027211812989315756,  -0.0090305704909314586, -0.036402746218495804,
          0.015572523809552669,   -0.015651293585641723,  0.024918657145798953,
          0.014510428705746273,   0.014695652915905704,   0.031042508648648083,
          -0.0047070434397270475, 0.024573783868375772,   -0.0187241640728039,
          0.0023894096622865415,  -0.019038730240714657,  -0.019766196970531742,
          -0.0073890555618944757, -0.029538287441411019,  0.0081208309409914782}},
        {"twenty-four",
         Precision::Single,
         {32.701046f, 12.9023199f, 35.7561798f, 373.527161f, 15.5335121f, 25.7232208f},
         {-0.00613541156, 0.0118958857,   0.0264608357,    -0.010440222,   -0.0131952427,
          -0.00892568752, -0.0100779152,  0.0131153008,    0.0107615292,   0.00711497385,
          0.00983003993,  -0.0104654366,  -0.00837040134,  -0.0090214191,  -0.0102382628,
          0.00811892562,  0.00477541192,  0.0101751052,    0.0115651106,   -0.00453861384,
          -0.00135500147, -0.0104972962,  -0.010760502,    0.000318090606, -0.00306943408,
          0.0103214402,   0.00884238072,  0.00314841373,   0.00639162492,  -0.00783354789,
          -0.00563321961, -0.00671266392, -0.0080525009,   0.00453289133,  0.00128133292,
          0.00801652018,  0.00851598382,  -0.000267863419, 0.00250521046,  -0.0073501491,
          -0.00634442968, -0.00337748416, -0.00600016071,  0.00519387517,  0.00301119802,
          0.00524407066,  0.00714226346,  -0.00209665811}},
        {"twenty-four",
         Precision::Double,
         {32.7010078f, 12.9022646f, 35.7563286f, 373.531647f, 15.5335293f, 25.7232742f},
         {-0.0061354336064952265, 0.011895894258457074,    0.026460886766496845,
          -0.010440209709896967,  -0.013195266136636583,   -0.0089257235595869237,
          -0.010077935999672752,  0.013115303884909432,    0.010761534930234677,
          0.0071150134035091531,  0.0098300753663818127,   -0.010465438542997434,
          -0.0083704039978648934, -0.0090214583552191644,  -0.010238296301361378,
          0.0081189283337975756,  0.0047754020798085866,   0.010175143873390958,
          0.011565149580538021,   -0.0045386132332784455,  -0.0013549799463124874,
          -0.010497329247478199,  -0.010760533144080845,   0.00031807276147097387,
          -0.0030694588291512535, 0.010321471610531102,    0.0088424011235206899,
          0.0031484311378315783,  0.0063916586787262754,   -0.0078335606820635253,
          -0.0056332254047005313, -0.0067126903082956255,  -0.0080525343798215458,
          0.0045328933965993173,  0.0012813277233764385,   0.0080165528403658721,
          0.008516016228698459,   -0.00026785630684401842, 0.0025052237972379493,
          -0.0073501714495006355, -0.0063444457648588505,  -0.0033775042195608122,
          -0.0060001860092646032, 0.005193887371891511,    0.0030112037125418047,
          0.005244092276595445,   0.0071422896736470258,   -0.002096658826571114}}};
    return figures;
}

TEST(ClassicRecordedFigures, EveryFigureIsExactlyAsRecorded) {
    const std::vector<RecordedDesign> designs = recordedDesigns();
    ASSERT_EQ(recordedFigures().size(), 2 * designs.size());
    for (const RecordedFigures& r : recordedFigures()) {
        const bool wide = r.precision == Precision::Double;
        SCOPED_TRACE(::testing::Message() << r.design << ", " << (wide ? "double" : "single"));
        const DesignRecord* design = nullptr;
        for (const auto& d : designs) {
            if (std::string(d.name) == r.design) design = &d.design;
        }
        ASSERT_NE(design, nullptr);
        const ClassicSolution s = solveClassic(*design, r.precision);
        ASSERT_FALSE(s.refusal);
        EXPECT_EQ(s.zinReal, r.figures.zinReal);
        EXPECT_EQ(s.zinImag, r.figures.zinImag);
        EXPECT_EQ(s.forwardGainRatio, r.figures.forwardGainRatio);
        EXPECT_EQ(s.frontToBackRatio, r.figures.frontToBackRatio);
        EXPECT_EQ(s.gainDbd, r.figures.gainDbd);
        EXPECT_EQ(s.frontToBackDb, r.figures.frontToBackDb);
        ASSERT_EQ(r.currents.size(), 2u * design->elementCount);
        for (int i = 1; i <= design->elementCount; ++i) {
            const double re = r.currents[2 * (i - 1)];
            const double im = r.currents[2 * (i - 1) + 1];
            if (wide) {
                EXPECT_EQ(s.currentReDouble[i], re) << "element " << i;
                EXPECT_EQ(s.currentImDouble[i], im) << "element " << i;
            }
            EXPECT_EQ(s.currentRe[i], static_cast<float>(re)) << "element " << i;
            EXPECT_EQ(s.currentIm[i], static_cast<float>(im)) << "element " << i;
        }
    }
}

}  // namespace
}  // namespace quelmar
