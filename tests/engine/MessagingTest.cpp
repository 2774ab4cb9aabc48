/*
 * Exercises the TzmDXMessager hub and the TzmDXMessagerLink that each component carries. Every
 * test builds a Component form with a hub on it, then adds MessageProbe members created with the
 * form as owner. A probe's Send goes through its link to the hub, which fires OnzmDXBroadCast and
 * hands the message to every other member whose receive channel matches. HubFixture logs each name
 * the hub handles, so the order in `handled` shows when nested broadcasts finish. Later groups
 * cover members joining, leaving or being destroyed, the hub's debug log, change notifications for
 * link settings, and saving and loading a link.
 */
#include "engine/MessageProbe.h"

#include "engine/StreamPrimitives.h"
#include "engine/TzmDXMessager.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace nd::test {
namespace {

    // A form with one hub named "Hub" and a log of everything the hub handles.
    struct HubFixture {
        // Declared before hub, so the form is constructed before the hub is built on it.
        Component form { nullptr };
        TzmDXMessager* hub = new TzmDXMessager(&form);
        std::vector<std::string> handled;

        HubFixture()
        {
            hub->SetName("Hub");
            // Fires after the members have been served. A message sent from inside a handler is
            // therefore logged before the message that caused it.
            hub->OnzmDXBroadCast = [this](Component*, const TDXMsgChannel&, TDXMsg& msg) {
                handled.push_back(msg.Name.Str());
            };
        }
        MessageProbe* Probe(const std::string& name, TzmDXMessager* to = nullptr)
        {
            // With no hub given, the probe joins the fixture's hub.
            return new MessageProbe(&form, name, to ? to : hub);
        }
    };

    using Names = std::vector<std::string>;

    // Describes one channel rule: the receiver's receive channel, the sender's send channel, and
    // whether delivery is expected.
    struct ChannelCase {
        const char* receiveChannel;
        const char* sendChannel;
        bool delivered;
    };

    class BroadcastChannel : public testing::TestWithParam<ChannelCase> { };

    TEST_P(BroadcastChannel, receiverGetsTheMessageOnlyWhenItsChannelMatches)
    {
        const ChannelCase& c = GetParam();
        HubFixture f;
        MessageProbe* sender = f.Probe("Sender");
        MessageProbe* receiver = f.Probe("Receiver");
        sender->zmDXMessagerLink().SetSendChannel(c.sendChannel);
        receiver->zmDXMessagerLink().SetReceiveChannel(c.receiveChannel);

        sender->Send("M_Test");

        // Delivery depends on the channels, but the hub handles the message in every case.
        EXPECT_EQ(receiver->received, c.delivered ? Names { "M_Test" } : Names {});
        EXPECT_EQ(f.handled, Names { "M_Test" });
    }

    // ALL on either side matches anything. Otherwise the names must be equal, case included (x
    // does not take X), and an empty receive channel takes nothing.
    INSTANTIATE_TEST_SUITE_P(Rules, BroadcastChannel,
        testing::Values(ChannelCase { "ALL", "X", true }, ChannelCase { "ALL", "ALL", true },
            ChannelCase { "X", "X", true }, ChannelCase { "X", "ALL", true },
            ChannelCase { "X", "Y", false }, ChannelCase { "x", "X", false },
            ChannelCase { "", "X", false }));

    TEST(Messaging, senderNeverReceivesItsOwnBroadcastAndOthersGetItsName)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        MessageProbe* b = f.Probe("B");

        a->Send("M_Hello");

        // The hub skips the member that sent. The receiver sees the sending probe as sender, not
        // the hub.
        EXPECT_TRUE(a->received.empty());
        EXPECT_EQ(b->received, Names { "M_Hello" });
        EXPECT_EQ(b->senders, std::vector<Component*> { a });
    }

    TEST(Messaging, resendingTheHandledNameSendsNothingWhileADifferentNameNests)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        MessageProbe* b = f.Probe("B");
        MessageProbe* c = f.Probe("C");
        // B's link is still receiving M_A, so its resend of M_A is refused. M_B is a different
        // name and is broadcast at once to A and C. It finishes before the outer M_A reaches C,
        // which is why C hears M_B first.
        b->onReceive = [b](TDXMsg& msg) {
            if (msg.Name == "M_A") {
                b->Send("M_A");
                b->Send("M_B");
            }
        };

        a->Send("M_A");

        EXPECT_EQ(f.handled, (Names { "M_B", "M_A" })); // the inner broadcast completes first
        EXPECT_EQ(a->received, Names { "M_B" });
        EXPECT_EQ(c->received, (Names { "M_B", "M_A" }));
    }

    TEST(Messaging, afterANestedDeliveryTheLinkStillRefusesToEchoTheOuterMessage)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        MessageProbe* b = f.Probe("B");
        MessageProbe* c = f.Probe("C");
        std::string receivingAfterNested;
        b->onReceive = [b, &receivingAfterNested](TDXMsg& msg) {
            if (!(msg.Name == "M_A"))
                return;
            b->Send("M_B"); // C answers with M_X, delivered to B inside this handler
            // A nested delivery must put back the outer name. After M_X was received inside this
            // handler, the link reports M_A again, so the resend below is still refused.
            receivingAfterNested = b->zmDXMessagerLink().Receiving().Str();
            b->Send("M_A");
        };
        c->onReceive = [c](TDXMsg& msg) {
            if (msg.Name == "M_B")
                c->Send("M_X");
        };

        a->Send("M_A");

        EXPECT_EQ(b->received, (Names { "M_A", "M_X" }));
        EXPECT_EQ(receivingAfterNested, "M_A");
        // Each broadcast is logged as it completes, innermost first: M_X inside M_B inside M_A.
        EXPECT_EQ(f.handled, (Names { "M_X", "M_B", "M_A" }));
        EXPECT_EQ(b->zmDXMessagerLink().Receiving(), kNoMessage);
    }

    TEST(Messaging, receivingNameIsRestoredWhenAHandlerThrows)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        MessageProbe* b = f.Probe("B");
        b->onReceive = [](TDXMsg&) { throw std::runtime_error("handler failed"); };

        // The handler's exception reaches the outer sender unchanged.
        EXPECT_THROW(a->Send("M_A"), std::runtime_error);

        // The receiving name is reset even on the exception path; otherwise B could never send M_A
        // again.
        EXPECT_EQ(b->zmDXMessagerLink().Receiving(), kNoMessage);
        b->onReceive = nullptr;
        b->Send("M_A");
        EXPECT_EQ(a->received, Names { "M_A" });
    }

    // Describes a send that must stop before the hub: a case name, a change to the sender's link,
    // and the message name.
    struct DropCase {
        const char* what;
        std::function<void(TzmDXMessagerLink&)> setUp;
        const char* name;
    };

    class SendDropped : public testing::TestWithParam<DropCase> { };

    TEST_P(SendDropped, nothingReachesTheHub)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        MessageProbe* b = f.Probe("B");
        GetParam().setUp(a->zmDXMessagerLink());

        a->Send(GetParam().name);

        EXPECT_TRUE(f.handled.empty());
        EXPECT_TRUE(b->received.empty());
    }

    // Covers the M_No name, a muted link, sending switched off, an empty send channel and a link
    // with no hub. Instances are named after `what`.
    INSTANTIATE_TEST_SUITE_P(Guards, SendDropped,
        testing::Values(DropCase { "NoMessage", [](TzmDXMessagerLink&) {}, "M_No" },
            DropCase { "Muted", [](TzmDXMessagerLink& l) { l.SendMuted = true; }, "M_A" },
            DropCase { "SendOff", [](TzmDXMessagerLink& l) { l.SetSendOn(false); }, "M_A" },
            DropCase { "EmptyChannel", [](TzmDXMessagerLink& l) { l.SetSendChannel(""); }, "M_A" },
            DropCase { "NoMessager", [](TzmDXMessagerLink& l) { l.SetMessager(nullptr); }, "M_A" }),
        [](const testing::TestParamInfo<DropCase>& info) { return info.param.what; });

    TEST(Messaging, valueSendersFillTheirOneFieldOfAFreshMessage)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        MessageProbe* b = f.Probe("B");
        std::vector<TDXMsg> got;
        // Each message is copied so its fields can be checked after Send returns.
        b->onReceive = [&got](TDXMsg& msg) { got.push_back(msg); };
        TzmDXMessagerLink& link = a->zmDXMessagerLink();

        link.SendDouble("M_D", 1.5);
        link.SendDB("M_dB", -6.0);
        link.SendInt("M_I", -7);
        link.SendBool("M_B", true);

        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[0].DblValue, 1.5);
        EXPECT_EQ(got[1].dBValue, -6.0);
        EXPECT_EQ(got[2].IntValue, -7);
        EXPECT_TRUE(got[3].BoolValue);
        // Each sender fills only its own field. The bool message has zero double, dB and int
        // values.
        EXPECT_EQ(got[3].DblValue + got[3].dBValue + got[3].IntValue, 0.0);
        EXPECT_FALSE(got[0].Answered || got[0].BoolValue);
    }

    TEST(Messaging, hubWithBroadCastOffDeliversNothingButStillFiresItsEvent)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        MessageProbe* b = f.Probe("B");
        Component* eventSender = nullptr;
        std::string eventChannel;
        f.hub->OnzmDXBroadCast = [&](Component* sender, const TDXMsgChannel& ch, TDXMsg&) {
            eventSender = sender;
            eventChannel = ch.Str();
        };
        // Turning broadcast off stops delivery to members but still raises the event with the
        // original sender and channel. CHANNEL1 is the send channel A has without setup.
        f.hub->SetzmDXBroadCast(false);

        a->Send("M_A");

        EXPECT_TRUE(b->received.empty());
        EXPECT_EQ(eventSender, a);
        EXPECT_EQ(eventChannel, "CHANNEL1");
    }

    TEST(Messaging, subHubRebroadcastsOnItsSendChannelAndSkipsTheParent)
    {
        HubFixture f;
        auto* sub = new TzmDXMessager(&f.form);
        sub->SetName("Sub");
        sub->zmDXMessagerLink().SetMessager(f.hub);
        sub->zmDXMessagerLink().SetSendChannel("SUB");
        f.hub->zmDXMessagerLink().SetMessager(sub); // each hub is a member of the other
        MessageProbe* a = f.Probe("A");
        MessageProbe* onSub = f.Probe("OnSub", sub);
        MessageProbe* onOriginal = f.Probe("OnOriginal", sub);
        onSub->zmDXMessagerLink().SetReceiveChannel("SUB");
        // OnOriginal listens on the channel A sent on. This shows whether the sub hub passes the
        // message on unchanged or on its own send channel.
        onOriginal->zmDXMessagerLink().SetReceiveChannel("CHANNEL1");

        a->Send("M_A");

        EXPECT_EQ(f.handled, Names { "M_A" }); // the parent was not handed the message back
        EXPECT_EQ(onSub->received, Names { "M_A" });
        // The rebroadcast names the parent hub as sender and goes out on SUB, so only OnSub hears
        // it.
        EXPECT_EQ(onSub->senders, std::vector<Component*> { f.hub });
        EXPECT_TRUE(onOriginal->received.empty());
    }

    TEST(Messaging, setMessagerToTheLinksOwnOwnerDoesNothing)
    {
        HubFixture f;
        // A link may not point at its own owner: the call leaves the messager null and adds no
        // self-membership.
        f.hub->zmDXMessagerLink().SetMessager(f.hub);

        EXPECT_EQ(f.hub->zmDXMessagerLink().Messager(), nullptr);
        EXPECT_FALSE(f.hub->HasMember(f.hub));
    }

    TEST(Messaging, movingALinkToAnotherHubLeavesTheOldOne)
    {
        HubFixture f;
        auto* other = new TzmDXMessager(&f.form);
        MessageProbe* a = f.Probe("A");

        a->zmDXMessagerLink().SetMessager(other);

        EXPECT_FALSE(f.hub->HasMember(a));
        EXPECT_TRUE(other->HasMember(a));
        delete f.hub; // no stale notification may reach the moved member
        // Destroying the old hub must leave A's link on the new hub.
        EXPECT_EQ(a->zmDXMessagerLink().Messager(), other);
    }

    TEST(Messaging, destroyingAMemberRemovesItFromTheHub)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        MessageProbe* b = f.Probe("B");

        // Deleting a member unlinks it, so the later broadcast runs over A alone.
        delete b;
        a->Send("M_A");

        EXPECT_EQ(f.hub->Members(), std::vector<Component*> { a });
        EXPECT_EQ(f.handled, Names { "M_A" });
    }

    TEST(Messaging, destroyingTheHubClearsEveryMembersMessager)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        auto* sub = new TzmDXMessager(&f.form);
        sub->zmDXMessagerLink().SetMessager(f.hub);

        // Destroying a hub resets the messager of each member, including a sub hub's link.
        delete f.hub;

        EXPECT_EQ(a->zmDXMessagerLink().Messager(), nullptr);
        EXPECT_EQ(sub->zmDXMessagerLink().Messager(), nullptr);
        a->Send("M_A"); // silently dropped
    }

    TEST(Messaging, aMemberThatLeavesDuringABroadcastIsNotDeliveredTo)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        MessageProbe* b = f.Probe("B");
        MessageProbe* c = f.Probe("C");
        // C leaves while B is being served. Delivery must follow current membership, not a list
        // taken at the start.
        b->onReceive = [c](TDXMsg&) { c->zmDXMessagerLink().SetMessager(nullptr); };

        a->Send("M_A");

        EXPECT_EQ(b->received, Names { "M_A" });
        EXPECT_TRUE(c->received.empty());
    }

    TEST(Messaging, aMemberDestroyedDuringABroadcastIsSkippedAndTheOthersStillHearIt)
    {
        HubFixture f;
        MessageProbe* a = f.Probe("A");
        MessageProbe* b = f.Probe("B");
        MessageProbe* c = f.Probe("C");
        MessageProbe* d = f.Probe("D");
        // c is captured by reference so it can be nulled after deletion.
        b->onReceive = [&c](TDXMsg&) {
            delete c; // freed: nothing may touch it again in this broadcast
            c = nullptr;
        };

        a->Send("M_A");

        EXPECT_EQ(d->received, Names { "M_A" });
        // A, B and D remain, because C's destruction took it out of the member list mid-broadcast.
        EXPECT_EQ(f.hub->Members().size(), 3u);
    }

    // Collects the hub's debug lines in order; DeleteFirstLine drops the oldest one.
    class LinesLog : public TzmDXDebugLog {
    public:
        void AppendLine(const std::string& line) override { lines.push_back(line); }
        int LineCount() const override { return static_cast<int>(lines.size()); }
        void DeleteFirstLine() override { lines.pop_front(); }
        void Clear() override { lines.clear(); }
        std::deque<std::string> lines;
    };

    TEST(MessagingDebugLog, holdsTheSevenNewestLinesNewestLast)
    {
        HubFixture f;
        LinesLog log;
        f.hub->SetzmDXDebugMemo(&log);
        MessageProbe* a = f.Probe("A");

        for (int i = 0; i < 10; ++i)
            a->zmDXMessagerLink().SendInt("M_" + std::to_string(i), i);

        // Ten sends leave seven lines, M_3 to M_9, with older lines removed from the front. rfind
        // at position 0 checks a prefix: sender name, channel, message name, then the dB field.
        ASSERT_EQ(log.lines.size(), 7u);
        EXPECT_EQ(log.lines.front().rfind("A CHANNEL1 M_3 dB:", 0), 0u) << log.lines.front();
        EXPECT_EQ(log.lines.back().rfind("A CHANNEL1 M_9 dB:", 0), 0u) << log.lines.back();
        EXPECT_NE(log.lines.back().find("Int:9"), std::string::npos);
        EXPECT_NE(log.lines.back().find("Bol:false"), std::string::npos);
    }

    TEST(MessagingDebugLog, timerMessagesAreLoggedOnlyWhenAsked)
    {
        for (bool withTimer : { false, true }) {
            HubFixture f;
            LinesLog log;
            f.hub->SetzmDXDebugMemo(&log);
            // Each pass uses a fresh fixture and log. Only M_Other is logged unless timer messages
            // were requested.
            f.hub->SetzmDXDebugTimerMessages(withTimer);
            MessageProbe* a = f.Probe("A");

            for (const char* name : { "M_Timer1", "M_Timer2", "M_Other" })
                a->Send(name);

            EXPECT_EQ(log.lines.size(), withTimer ? 3u : 1u);
            EXPECT_NE(log.lines.back().find("M_Other"), std::string::npos);
            // Loaded() empties the debug log.
            f.hub->Loaded();
            EXPECT_TRUE(log.lines.empty());
        }
    }

    struct LinkSetting {
        const char* what;
        std::function<void(TzmDXMessagerLink&)> change;
    };

    // Records the order of change notifications and the value seen at each.
    class ChangeRecorder : public TzmDXComponent {
    public:
        using TzmDXComponent::TzmDXComponent;
        // Snapshots taken here show the old value before the setter applies it, and the new value
        // in AfterChange.
        void BeforeChange() override
        {
            TzmDXComponent::BeforeChange();
            calls.push_back("before " + Snapshot());
        }
        void AfterChange() override
        {
            TzmDXComponent::AfterChange();
            calls.push_back("after " + Snapshot());
        }
        std::string Snapshot()
        {
            const TzmDXMessagerLink& l = zmDXMessagerLink();
            return l.ReceiveChannel().Str() + "/" + l.SendChannel().Str() + "/"
                + BoolText(l.ReceiveOn()) + "/" + BoolText(l.SendOn());
        }
        std::vector<std::string> calls;
    };

    class LinkSettingChange : public testing::TestWithParam<LinkSetting> { };

    TEST_P(LinkSettingChange, isAnnouncedBeforeAndAfterAndOnlyWhenTheValueDiffers)
    {
        Component form(nullptr);
        auto* c = new ChangeRecorder(&form);
        const std::string old = c->Snapshot();

        GetParam().change(c->zmDXMessagerLink());
        const std::string now = c->Snapshot();
        // The second call sets the same value again and must raise no further notification, so
        // exactly one before/after pair is recorded.
        GetParam().change(c->zmDXMessagerLink());

        ASSERT_NE(old, now);
        EXPECT_EQ(c->calls, (Names { "before " + old, "after " + now }));
        // The change also marks the component as changed.
        EXPECT_TRUE(c->Changed());
    }

    INSTANTIATE_TEST_SUITE_P(Settings, LinkSettingChange,
        testing::Values(LinkSetting { "ReceiveChannel",
                            [](TzmDXMessagerLink& l) { l.SetReceiveChannel("R"); } },
            LinkSetting { "SendChannel", [](TzmDXMessagerLink& l) { l.SetSendChannel("S"); } },
            LinkSetting { "ReceiveOn", [](TzmDXMessagerLink& l) { l.SetReceiveOn(false); } },
            LinkSetting { "SendOn", [](TzmDXMessagerLink& l) { l.SetSendOn(false); } }),
        [](const testing::TestParamInfo<LinkSetting>& info) { return info.param.what; });

    TEST(MessagingPersistence, linkSettingsRoundTripAndTheirSizeMatchesTheBytes)
    {
        Component form(nullptr);
        auto* source = new TzmDXComponent(&form);
        source->SetName("Source");
        TzmDXMessagerLink& l = source->zmDXMessagerLink();
        l.SetReceiveChannel("Vol");
        l.SetSendChannel("Grafik");
        l.SetReceiveOn(false);
        l.SetSendOn(false);
        MemoryStream s;

        source->SaveToStream(s);
        auto* copy = new TzmDXComponent(&form);
        s.Seek(0);
        copy->LoadFromStream(s, 1);
        // LoadFromStream must consume exactly the bytes SaveToStream wrote, leaving nothing
        // behind.
        EXPECT_EQ(s.Remaining(), 0);
        const TzmDXMessagerLink& c = copy->zmDXMessagerLink();
        EXPECT_EQ(c.ReceiveChannel(), "Vol");
        EXPECT_EQ(c.SendChannel(), "Grafik");
        EXPECT_FALSE(c.ReceiveOn());
        EXPECT_FALSE(c.SendOn());
    }

    TEST(MessagingPersistence, truncatedLinkDataThrowsAndLeavesTheLinkAsItWas)
    {
        Component form(nullptr);
        auto* source = new TzmDXComponent(&form);
        source->zmDXMessagerLink().SetReceiveChannel("Vol");
        MemoryStream full;
        source->zmDXMessagerLink().SaveLink(full);
        std::vector<std::uint8_t> bytes = full.Bytes();
        // Drops the last byte so the link data ends early.
        bytes.pop_back();
        MemoryStream cut(bytes);
        auto* target = new TzmDXComponent(&form);

        EXPECT_THROW(target->zmDXMessagerLink().LoadLink(cut), StreamError);

        // The default receive channel ALL survives and Changed stays false, so LoadLink must read
        // every field before applying any of them.
        EXPECT_EQ(target->zmDXMessagerLink().ReceiveChannel(), "ALL");
        EXPECT_FALSE(target->Changed());
    }

} // namespace
} // namespace nd::test
