/*
 * Builds a coin token whose arrival is quiet: its flight is killed, then its node is destroyed,
 * nothing more.
 */
#include "results/BookReward.h"

#include "platform/Node.h"

BookReward& BookReward::Create(cl::Node& parent)
{
    cl::Node& node = parent.AddChild("BookReward");
    node.SetSprite(cl::Sprite{"ui/star", {48.0f, 48.0f}});
    BookReward& token = node.AddBehaviour<BookReward>();
    token.img = &node;
    return token;
}

void BookReward::Arrive(int sound)
{
    (void)sound;
    tweenPath.Kill();
    GetNode().Destroy();
}
