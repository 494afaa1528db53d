<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ButtonConfig</name>
    <message>
        <source>  组合键设置</source>
        <translation>  组合键设置</translation>
    </message>
    <message>
        <source>  超级组合键设置</source>
        <translation>  超级组合键设置</translation>
    </message>
    <message>
        <source>  按键属性设置</source>
        <translation>  按键属性设置</translation>
    </message>
    <message>
        <source>单态</source>
        <translation>单态</translation>
    </message>
    <message>
        <source>双态</source>
        <translation>双态</translation>
    </message>
    <message>
        <source>三态</source>
        <translation>三态</translation>
    </message>
    <message>
        <source>增加</source>
        <translation>增加</translation>
    </message>
    <message>
        <source>减少</source>
        <translation>减少</translation>
    </message>
    <message>
        <source>单步增量</source>
        <translation>单步增量</translation>
    </message>
    <message>
        <source>CKey%1: </source>
        <translation>CKey%1: </translation>
    </message>
    <message>
        <source>Button_%1</source>
        <translation>Button_%1</translation>
    </message>
    <message>
        <source>输出值</source>
        <translation>输出值</translation>
    </message>
    <message>
        <source>单态 </source>
        <translation>单态 </translation>
    </message>
    <message>
        <source>双态 </source>
        <translation>双态 </translation>
    </message>
    <message>
        <source>三态 </source>
        <translation>三态 </translation>
    </message>
</context>
<context>
    <name>CanFrame</name>
    <message>
        <source>标准标识符</source>
        <translation>标准标识符</translation>
    </message>
    <message>
        <source>扩展标识符</source>
        <translation>扩展标识符</translation>
    </message>
    <message>
        <source>数据帧</source>
        <translation>数据帧</translation>
    </message>
    <message>
        <source>远程帧</source>
        <translation>远程帧</translation>
    </message>
    <message>
        <source>数据解析 - %1</source>
        <translation>数据解析 - %1</translation>
    </message>
    <message>
        <source>标识符类型</source>
        <translation>标识符类型</translation>
    </message>
    <message>
        <source>消息类型</source>
        <translation>消息类型</translation>
    </message>
    <message>
        <source>数据长度</source>
        <translation>数据长度</translation>
    </message>
    <message>
        <source>CAN帧 %1</source>
        <translation>CAN帧 %1</translation>
    </message>
</context>
<context>
    <name>CanProtocolItem</name>
    <message>
        <source>删除帧</source>
        <translation>删除帧</translation>
    </message>
</context>
<context>
    <name>ChannelListenInterface</name>
    <message>
        <source>SBUS1设置</source>
        <translation>SBUS1设置</translation>
    </message>
    <message>
        <source>SBUS2设置</source>
        <translation>SBUS2设置</translation>
    </message>
    <message>
        <source>通道保持</source>
        <translation>通道保持</translation>
    </message>
    <message>
        <source>按钮设置</source>
        <translation>按钮设置</translation>
    </message>
    <message>
        <source>综合设置</source>
        <translation>综合设置</translation>
    </message>
    <message>
        <source>图传设置</source>
        <translation>图传设置</translation>
    </message>
    <message>
        <source>自定义设置</source>
        <translation>自定义设置</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>写入数据</source>
        <translation>写入数据</translation>
    </message>
    <message>
        <source>读取数据</source>
        <translation>读取数据</translation>
    </message>
    <message>
        <source>保存配置</source>
        <translation>保存配置</translation>
    </message>
    <message>
        <source>加载配置</source>
        <translation>加载配置</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>向左滚动页面按钮</source>
        <translation>向左滚动页面按钮</translation>
    </message>
    <message>
        <source>向右滚动页面按钮</source>
        <translation>向右滚动页面按钮</translation>
    </message>
</context>
<context>
    <name>ComprehensiveConfig</name>
    <message>
        <source>  HID设置</source>
        <translation>  HID设置</translation>
    </message>
    <message>
        <source>  油门保持</source>
        <translation>  油门保持</translation>
    </message>
    <message>
        <source>  蜂鸣器设置</source>
        <translation>  蜂鸣器设置</translation>
    </message>
    <message>
        <source>  波特率设置</source>
        <translation>  波特率设置</translation>
    </message>
    <message>
        <source>  SBUS设置</source>
        <translation>  SBUS设置</translation>
    </message>
    <message>
        <source>  关于设备</source>
        <translation>  关于设备</translation>
    </message>
    <message>
        <source>无</source>
        <translation>无</translation>
    </message>
    <message>
        <source>HID游戏手柄</source>
        <translation>HID游戏手柄</translation>
    </message>
    <message>
        <source>HID通讯模式</source>
        <translation>HID通讯模式</translation>
    </message>
    <message>
        <source>输出SBUS1</source>
        <translation>输出SBUS1</translation>
    </message>
    <message>
        <source>输出SBUS2</source>
        <translation>输出SBUS2</translation>
    </message>
    <message>
        <source>SBUS1 输出</source>
        <translation>SBUS1 输出</translation>
    </message>
    <message>
        <source>SBUS2 输出</source>
        <translation>SBUS2 输出</translation>
    </message>
    <message>
        <source>外部SBUS1 输入</source>
        <translation>外部SBUS1 输入</translation>
    </message>
    <message>
        <source>外部SBUS2 输入</source>
        <translation>外部SBUS2 输入</translation>
    </message>
    <message>
        <source>X轴</source>
        <translation>X轴</translation>
    </message>
    <message>
        <source>Y轴</source>
        <translation>Y轴</translation>
    </message>
    <message>
        <source>Z轴</source>
        <translation>Z轴</translation>
    </message>
    <message>
        <source>X旋转</source>
        <translation>X旋转</translation>
    </message>
    <message>
        <source>Y旋转</source>
        <translation>Y旋转</translation>
    </message>
    <message>
        <source>Z旋转</source>
        <translation>Z旋转</translation>
    </message>
    <message>
        <source>滑块</source>
        <translation>滑块</translation>
    </message>
    <message>
        <source>拔号</source>
        <translation>拔号</translation>
    </message>
    <message>
        <source>HID游戏手柄 </source>
        <translation>HID游戏手柄 </translation>
    </message>
    <message>
        <source>控制开关 : </source>
        <translation>控制开关 : </translation>
    </message>
    <message>
        <source>油门保持值 : </source>
        <translation>油门保持值 : </translation>
    </message>
    <message>
        <source>恢复速度(S) : </source>
        <translation>恢复速度(S) : </translation>
    </message>
    <message>
        <source>保持速度(S) : </source>
        <translation>保持速度(S) : </translation>
    </message>
    <message>
        <source>油门  </source>
        <translation>油门  </translation>
    </message>
    <message>
        <source>空闲报警 : </source>
        <translation>空闲报警 : </translation>
    </message>
    <message>
        <source>分钟</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>低压报警 : </source>
        <translation>低压报警 : </translation>
    </message>
    <message>
        <source>电池电压 : </source>
        <translation>电池电压 : </translation>
    </message>
    <message>
        <source>波特率 : </source>
        <translation>波特率 : </translation>
    </message>
    <message>
        <source>信号强度 : </source>
        <translation>信号强度 : </translation>
    </message>
    <message>
        <source>SBUS 输出 : </source>
        <translation>SBUS 输出 : </translation>
    </message>
    <message>
        <source>输出SBUS1 </source>
        <translation>输出SBUS1 </translation>
    </message>
    <message>
        <source>SBUS1 优先级和协议 : </source>
        <translation>SBUS1 优先级和协议 : </translation>
    </message>
    <message>
        <source>SBUS2 优先级和协议 : </source>
        <translation>SBUS2 优先级和协议 : </translation>
    </message>
    <message>
        <source>外部Sbus输入 : </source>
        <translation>外部Sbus输入 : </translation>
    </message>
    <message>
        <source>SBUS 控制开关 : </source>
        <translation>SBUS 控制开关 : </translation>
    </message>
    <message>
        <source>Boot</source>
        <translation>Boot</translation>
    </message>
    <message>
        <source>App</source>
        <translation>App</translation>
    </message>
    <message>
        <source>HID模式</source>
        <translation>HID模式</translation>
    </message>
    <message>
        <source>刷新设备信息</source>
        <translation>刷新设备信息</translation>
    </message>
</context>
<context>
    <name>ConnectionTexts</name>
    <message>
        <source>正在连接 %1 ...</source>
        <translation>正在连接 %1 ...</translation>
    </message>
    <message>
        <source>%1 上没有遥控器应答。</source>
        <translation>%1 上没有遥控器应答。</translation>
    </message>
    <message>
        <source>遥控器已断开连接</source>
        <translation>遥控器已断开连接</translation>
    </message>
    <message>
        <source>画面和页面上的数据都保留着。%1 重新出现时会自动重新连接; 也可以选择其他串口。</source>
        <translation>画面和页面上的数据都保留着。%1 重新出现时会自动重新连接; 也可以选择其他串口。</translation>
    </message>
    <message>
        <source>遥控器没有应答</source>
        <translation>遥控器没有应答</translation>
    </message>
    <message>
        <source>画面停在最后收到的数据上, 页面上的数据都保留着。数据重新到来时会自动恢复。</source>
        <translation>画面停在最后收到的数据上, 页面上的数据都保留着。数据重新到来时会自动恢复。</translation>
    </message>
    <message>
        <source>未连接遥控器</source>
        <translation>未连接遥控器</translation>
    </message>
</context>
<context>
    <name>CustomConfig</name>
    <message>
        <source>  Tern设置</source>
        <translation>  Tern设置</translation>
    </message>
    <message>
        <source>  CAN设置</source>
        <translation>  CAN设置</translation>
    </message>
    <message>
        <source>  自定义串口设置</source>
        <translation>  自定义串口设置</translation>
    </message>
    <message>
        <source> 输出</source>
        <translation> 输出</translation>
    </message>
    <message>
        <source>小端</source>
        <translation>小端</translation>
    </message>
    <message>
        <source>大端</source>
        <translation>大端</translation>
    </message>
    <message>
        <source>和校验</source>
        <translation>和校验</translation>
    </message>
    <message>
        <source>异或校验</source>
        <translation>异或校验</translation>
    </message>
    <message>
        <source>CRC16校验</source>
        <translation>CRC16校验</translation>
    </message>
    <message>
        <source>CRC32校验</source>
        <translation>CRC32校验</translation>
    </message>
    <message>
        <source>注意: 切换硬件接口前,请确保当前接口线已断开连接!!!</source>
        <translation>注意: 切换硬件接口前,请确保当前接口线已断开连接!!!</translation>
    </message>
    <message>
        <source>输出模式 : </source>
        <translation>输出模式 : </translation>
    </message>
    <message>
        <source>注意：选择SBUS输出则无法与TernM配合使用，CAN与自定义串口失能</source>
        <translation>注意：选择SBUS输出则无法与TernM配合使用，CAN与自定义串口失能</translation>
    </message>
    <message>
        <source>波特率 : </source>
        <translation>波特率 : </translation>
    </message>
    <message>
        <source>发送频率 :</source>
        <translation>发送频率 :</translation>
    </message>
    <message>
        <source>通道数据范围 : </source>
        <translation>通道数据范围 : </translation>
    </message>
    <message>
        <source>帧头</source>
        <translation>帧头</translation>
    </message>
    <message>
        <source>帧尾</source>
        <translation>帧尾</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>数据格式</source>
        <translation>数据格式</translation>
    </message>
    <message>
        <source>校验模式</source>
        <translation>校验模式</translation>
    </message>
    <message>
        <source>添加帧</source>
        <translation>添加帧</translation>
    </message>
    <message>
        <source>刷新帧</source>
        <translation>刷新帧</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>相位</source>
        <translation>相位</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>通道</translation>
    </message>
</context>
<context>
    <name>DataWidget</name>
    <message>
        <source>数据 %1</source>
        <translation>数据 %1</translation>
    </message>
    <message>
        <source>线性</source>
        <translation>线性</translation>
    </message>
    <message>
        <source>非线性</source>
        <translation>非线性</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>保存数据解析</source>
        <translation>保存数据解析</translation>
    </message>
    <message>
        <source>确认要保存数据解析吗！</source>
        <translation>确认要保存数据解析吗！</translation>
    </message>
    <message>
        <source>非线性设置</source>
        <translation>非线性设置</translation>
    </message>
    <message>
        <source>数据下标</source>
        <translation>数据下标</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>数据位</translation>
    </message>
    <message>
        <source>相位</source>
        <translation>相位</translation>
    </message>
    <message>
        <source>通道映射</source>
        <translation>通道映射</translation>
    </message>
    <message>
        <source>线性设置</source>
        <translation>线性设置</translation>
    </message>
    <message>
        <source>输出值</source>
        <translation>输出值</translation>
    </message>
</context>
<context>
    <name>Diagnostics</name>
    <message>
        <source>未打开串口</source>
        <translation>未打开串口</translation>
    </message>
    <message>
        <source>正在识别遥控器</source>
        <translation>正在识别遥控器</translation>
    </message>
    <message>
        <source>遥控器无应答</source>
        <translation>遥控器无应答</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>遥控器已断开</source>
        <translation>遥控器已断开</translation>
    </message>
    <message>
        <source>无</source>
        <translation>无</translation>
    </message>
    <message>
        <source>图传模块</source>
        <translation>图传模块</translation>
    </message>
    <message>
        <source>扩展输出模块</source>
        <translation>扩展输出模块</translation>
    </message>
    <message>
        <source>无模块</source>
        <translation>无模块</translation>
    </message>
    <message>
        <source>版本: %1</source>
        <translation>版本: %1</translation>
    </message>
    <message>
        <source>Qt 版本: %1</source>
        <translation>Qt 版本: %1</translation>
    </message>
    <message>
        <source>平台: %1</source>
        <translation>平台: %1</translation>
    </message>
    <message>
        <source>串口: %1</source>
        <translation>串口: %1</translation>
    </message>
    <message>
        <source>型号: %1</source>
        <translation>型号: %1</translation>
    </message>
    <message>
        <source>未识别</source>
        <translation>未识别</translation>
    </message>
    <message>
        <source>模块: %1</source>
        <translation>模块: %1</translation>
    </message>
    <message>
        <source>固件: %1</source>
        <translation>固件: %1</translation>
    </message>
    <message>
        <source>未读取 (打开综合设置页即可读取)</source>
        <translation>未读取 (打开综合设置页即可读取)</translation>
    </message>
    <message>
        <source>日志文件: %1</source>
        <translation>日志文件: %1</translation>
    </message>
    <message>
        <source> (编译时 %1)</source>
        <translation> (编译时 %1)</translation>
    </message>
    <message>
        <source>关于 / 诊断信息</source>
        <translation>关于 / 诊断信息</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>HelpWidget</name>
    <message>
        <source>帮助说明</source>
        <translation>帮助说明</translation>
    </message>
    <message>
        <source>通道配置</source>
        <translation>通道配置</translation>
    </message>
    <message>
        <source>SBUS设置</source>
        <translation>SBUS设置</translation>
    </message>
    <message>
        <source>通道保持</source>
        <translation>通道保持</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>按键设置</translation>
    </message>
    <message>
        <source>综合设置</source>
        <translation>综合设置</translation>
    </message>
    <message>
        <source>图传设置</source>
        <translation>图传设置</translation>
    </message>
    <message>
        <source>自定义设置</source>
        <translation>自定义设置</translation>
    </message>
    <message>
        <source>版权信息</source>
        <translation>版权信息</translation>
    </message>
    <message>
        <source>帮助目录</source>
        <translation>帮助目录</translation>
    </message>
</context>
<context>
    <name>LinkBanner</name>
    <message>
        <source>选择其他串口</source>
        <translation>选择其他串口</translation>
    </message>
</context>
<context>
    <name>LoadComparison</name>
    <message>
        <source>关</source>
        <translation>关</translation>
    </message>
    <message>
        <source> (左)</source>
        <translation> (左)</translation>
    </message>
    <message>
        <source> (右)</source>
        <translation> (右)</translation>
    </message>
    <message>
        <source>通道映射</source>
        <translation>通道映射</translation>
    </message>
    <message>
        <source>NONE 值</source>
        <translation>NONE 值</translation>
    </message>
    <message>
        <source>%1 %2, 第 %3 项</source>
        <translation>%1 %2, 第 %3 项</translation>
    </message>
    <message>
        <source>%1, 第 %2 项</source>
        <translation>%1, 第 %2 项</translation>
    </message>
    <message>
        <source> (ROM)</source>
        <translation> (ROM)</translation>
    </message>
    <message>
        <source> (值)</source>
        <translation> (值)</translation>
    </message>
    <message>
        <source>CAN 帧数</source>
        <translation>CAN 帧数</translation>
    </message>
    <message>
        <source>CAN 帧 %1</source>
        <translation>CAN 帧 %1</translation>
    </message>
    <message>
        <source> 帧头</source>
        <translation> 帧头</translation>
    </message>
    <message>
        <source> 帧尾</source>
        <translation> 帧尾</translation>
    </message>
    <message>
        <source> 数据格式</source>
        <translation> 数据格式</translation>
    </message>
    <message>
        <source> 最小值</source>
        <translation> 最小值</translation>
    </message>
    <message>
        <source> 最大值</source>
        <translation> 最大值</translation>
    </message>
    <message>
        <source> 第 %1 项相位</source>
        <translation> 第 %1 项相位</translation>
    </message>
    <message>
        <source> 第 %1 项通道</source>
        <translation> 第 %1 项通道</translation>
    </message>
    <message>
        <source> 校验</source>
        <translation> 校验</translation>
    </message>
</context>
<context>
    <name>LoadConfirmDialog</name>
    <message>
        <source>显示差异</source>
        <translation>显示差异</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>页面</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>页面中的值</source>
        <translation>页面中的值</translation>
    </message>
    <message>
        <source>遥控器中的值</source>
        <translation>遥控器中的值</translation>
    </message>
    <message>
        <source>文件中的值</source>
        <translation>文件中的值</translation>
    </message>
    <message>
        <source>是</source>
        <translation>是</translation>
    </message>
    <message>
        <source>否</source>
        <translation>否</translation>
    </message>
    <message>
        <source>文件：%1</source>
        <translation>文件：%1</translation>
    </message>
    <message>
        <source>文件中的值与页面中的值相同。</source>
        <translation>文件中的值与页面中的值相同。</translation>
    </message>
    <message>
        <source>%1：%2 项</source>
        <translation>%1：%2 项</translation>
    </message>
    <message>
        <source>与页面中的值相比，文件将改变 %1 项：%2</source>
        <translation>与页面中的值相比，文件将改变 %1 项：%2</translation>
    </message>
    <message>
        <source>，</source>
        <translation>，</translation>
    </message>
    <message>
        <source>隐藏差异</source>
        <translation>隐藏差异</translation>
    </message>
    <message>
        <source>写入后读回并比较</source>
        <translation>写入后读回并比较</translation>
    </message>
    <message>
        <source>差异</source>
        <translation>差异</translation>
    </message>
</context>
<context>
    <name>MCalculator</name>
    <message>
        <source>输入值</source>
        <translation>输入值</translation>
    </message>
    <message>
        <source>数字键盘</source>
        <translation>数字键盘</translation>
    </message>
    <message>
        <source>正负号</source>
        <translation>正负号</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>小数点</source>
        <translation>小数点</translation>
    </message>
</context>
<context>
    <name>MDlg</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>是</source>
        <translation>是</translation>
    </message>
    <message>
        <source>否</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>MSpinBox</name>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 至 %2</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Remote control unit is connecting...</source>
        <translation>遥控器正在连接...</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;https://www.selvane.com/&quot;&gt;&lt;span style=&quot;font-style:italic; text-decoration: underline; color:#0000ff;&quot;&gt;Welcome to the official website&lt;/span&gt;&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;https://www.selvane.com/&quot;&gt;&lt;span style=&quot;font-style:italic; text-decoration: underline; color:#0000ff;&quot;&gt;欢迎访问官方网站&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>请用USB数据线连接遥控器并打开遥控器电源。</source>
        <translation>请用USB数据线连接遥控器并打开遥控器电源。</translation>
    </message>
    <message>
        <source>写入数据</source>
        <translation>写入数据</translation>
    </message>
    <message>
        <source>确认要写入数据吗!</source>
        <translation>确认要写入数据吗!</translation>
    </message>
    <message>
        <source>正在写入中...</source>
        <translation>正在写入中...</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>确认要恢复出厂设置吗！</source>
        <translation>确认要恢复出厂设置吗！</translation>
    </message>
    <message>
        <source>SaveFile</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Config File(*.cfg)</source>
        <translation>配置文件(*.cfg)</translation>
    </message>
    <message>
        <source>save file failed!</source>
        <translation>保存文件失败！</translation>
    </message>
    <message>
        <source>OpenFile</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>open file failed!</source>
        <translation>打开文件失败！</translation>
    </message>
    <message>
        <source>file format error!</source>
        <translation>文件格式错误！</translation>
    </message>
    <message>
        <source>写入配置文件</source>
        <translation>写入配置文件</translation>
    </message>
    <message>
        <source>确认要写入配置文件参数吗！</source>
        <translation>确认要写入配置文件参数吗！</translation>
    </message>
    <message>
        <source>另有 %1 个串口打开失败!</source>
        <translation>另有 %1 个串口打开失败!</translation>
    </message>
    <message>
        <source>%1: incomplete data, nothing written!</source>
        <translation>%1：数据不完整，未写入任何数据！</translation>
    </message>
    <message>
        <source>图传模块参数配置</source>
        <translation>图传模块参数配置</translation>
    </message>
    <message>
        <source>refresh the CAN frames first, nothing written!</source>
        <translation>请先刷新CAN帧，未写入任何数据！</translation>
    </message>
    <message>
        <source>文件中有 %1 个数值超出范围，已改为页面能显示的值。</source>
        <translation>文件中有 %1 个数值超出范围，已改为页面能显示的值。</translation>
    </message>
    <message>
        <source>%1 不能写入: 这次的连接照常工作, 下次启动还要再选择串口。</source>
        <translation>%1 不能写入: 这次的连接照常工作, 下次启动还要再选择串口。</translation>
    </message>
    <message>
        <source>%1：已发送读取请求</source>
        <translation>%1：已发送读取请求</translation>
    </message>
    <message>
        <source>读取已取消：遥控器已断开</source>
        <translation>读取已取消：遥控器已断开</translation>
    </message>
    <message>
        <source>配置文件已写入遥控器：已发送 %1 帧</source>
        <translation>配置文件已写入遥控器：已发送 %1 帧</translation>
    </message>
    <message>
        <source>写入已停止：遥控器已断开，已发送 %1 / %2 帧</source>
        <translation>写入已停止：遥控器已断开，已发送 %1 / %2 帧</translation>
    </message>
    <message>
        <source>已取消写入配置文件：已发送 %1 / %2 帧</source>
        <translation>已取消写入配置文件：已发送 %1 / %2 帧</translation>
    </message>
    <message>
        <source>已恢复出厂设置：%1 已重新读取</source>
        <translation>已恢复出厂设置：%1 已重新读取</translation>
    </message>
    <message>
        <source>%1：此遥控器没有这一页，未写入</source>
        <translation>%1：此遥控器没有这一页，未写入</translation>
    </message>
    <message>
        <source>%1：未写入，页面给出 %2 项数据，应为 %3 项</source>
        <translation>%1：未写入，页面给出 %2 项数据，应为 %3 项</translation>
    </message>
    <message>
        <source>%1：已写入 1 项设置</source>
        <translation>%1：已写入 1 项设置</translation>
    </message>
    <message>
        <source>%1：已写入 %2 项设置</source>
        <translation>%1：已写入 %2 项设置</translation>
    </message>
    <message>
        <source>%1 - 未写入的修改：%2</source>
        <translation>%1 - 未写入的修改：%2</translation>
    </message>
    <message>
        <source>、</source>
        <translation>、</translation>
    </message>
    <message>
        <source>参数文件保存失败：%1</source>
        <translation>参数文件保存失败：%1</translation>
    </message>
    <message>
        <source>参数文件已保存：%1</source>
        <translation>参数文件已保存：%1</translation>
    </message>
    <message>
        <source>无法读取参数文件：%1</source>
        <translation>无法读取参数文件：%1</translation>
    </message>
    <message>
        <source>参数文件未载入：%1</source>
        <translation>参数文件未载入：%1</translation>
    </message>
    <message>
        <source>未恢复出厂设置：遥控器未连接，未发送任何数据。</source>
        <translation>未恢复出厂设置：遥控器未连接，未发送任何数据。</translation>
    </message>
    <message>
        <source>遥控器未连接</source>
        <translation>遥控器未连接</translation>
    </message>
    <message>
        <source>%1：未写入任何设置，遥控器未连接。</source>
        <translation>%1：未写入任何设置，遥控器未连接。</translation>
    </message>
    <message>
        <source>配置文件未写入：遥控器未连接，未发送任何帧。</source>
        <translation>配置文件未写入：遥控器未连接，未发送任何帧。</translation>
    </message>
    <message>
        <source>参数文件已载入，但未写入遥控器：遥控器未连接，未发送任何帧。页面上的数值尚未写入。</source>
        <translation>参数文件已载入，但未写入遥控器：遥控器未连接，未发送任何帧。页面上的数值尚未写入。</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>写入后读回并比较</source>
        <translation>写入后读回并比较</translation>
    </message>
    <message>
        <source>%1：已写入，但遥控器在 1 秒内没有回应读回（%2），无法确认数值是否生效。</source>
        <translation>%1：已写入，但遥控器在 1 秒内没有回应读回（%2），无法确认数值是否生效。</translation>
    </message>
    <message>
        <source>写入后读回</source>
        <translation>写入后读回</translation>
    </message>
    <message>
        <source>%1：已写入并读回</source>
        <translation>%1：已写入并读回</translation>
    </message>
    <message>
        <source>%1 – %2：写入 %3，读回 %4</source>
        <translation>%1 – %2：写入 %3，读回 %4</translation>
    </message>
    <message>
        <source>%1：%2 项设置未生效</source>
        <translation>%1：%2 项设置未生效</translation>
    </message>
    <message>
        <source>以下设置写入后读回的值不同：</source>
        <translation>以下设置写入后读回的值不同：</translation>
    </message>
    <message>
        <source>已取消保存：未保存任何文件</source>
        <translation>已取消保存：未保存任何文件</translation>
    </message>
    <message>
        <source>未保存：读取遥控器未完成，已发送 %1 / %2 帧</source>
        <translation>未保存：读取遥控器未完成，已发送 %1 / %2 帧</translation>
    </message>
    <message>
        <source>未从遥控器读取：%1</source>
        <translation>未从遥控器读取：%1</translation>
    </message>
    <message>
        <source>文件中这些页面的值不是从遥控器读取的：%1</source>
        <translation>文件中这些页面的值不是从遥控器读取的：%1</translation>
    </message>
    <message>
        <source>%1 已存在，要替换它吗？</source>
        <translation>%1 已存在，要替换它吗？</translation>
    </message>
</context>
<context>
    <name>ModelView</name>
    <message>
        <source>遥杆校准</source>
        <translation>遥杆校准</translation>
    </message>
    <message>
        <source>通道配置</source>
        <translation>通道配置</translation>
    </message>
    <message>
        <source>完成校准</source>
        <translation>完成校准</translation>
    </message>
</context>
<context>
    <name>ModelViewAccessible</name>
    <message>
        <source>T%1 T%2 摇杆</source>
        <translation>T%1 T%2 摇杆</translation>
    </message>
    <message>
        <source>上</source>
        <translation>上</translation>
    </message>
    <message>
        <source>中</source>
        <translation>中</translation>
    </message>
    <message>
        <source>下</source>
        <translation>下</translation>
    </message>
    <message>
        <source>左</source>
        <translation>左</translation>
    </message>
    <message>
        <source>右</source>
        <translation>右</translation>
    </message>
    <message>
        <source>横向</source>
        <translation>横向</translation>
    </message>
    <message>
        <source>纵向</source>
        <translation>纵向</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>%1 旋钮</source>
        <translation>%1 旋钮</translation>
    </message>
    <message>
        <source>左拨轮</source>
        <translation>左拨轮</translation>
    </message>
    <message>
        <source>右拨轮</source>
        <translation>右拨轮</translation>
    </message>
    <message>
        <source>%1 开关</source>
        <translation>%1 开关</translation>
    </message>
    <message>
        <source>%1 按键</source>
        <translation>%1 按键</translation>
    </message>
    <message>
        <source>帽子开关 %1</source>
        <translation>帽子开关 %1</translation>
    </message>
    <message>
        <source>亮</source>
        <translation>亮</translation>
    </message>
    <message>
        <source>灭</source>
        <translation>灭</translation>
    </message>
    <message>
        <source>停止灯</source>
        <translation>停止灯</translation>
    </message>
</context>
<context>
    <name>ModelViewAccessible::PartInterface</name>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 至 %2</translation>
    </message>
</context>
<context>
    <name>NotLiveVeil</name>
    <message>
        <source>未连接: 画面不是实时的</source>
        <translation>未连接: 画面不是实时的</translation>
    </message>
</context>
<context>
    <name>ParameterCompare</name>
    <message>
        <source>档位</source>
        <translation>档位</translation>
    </message>
    <message>
        <source>优先级</source>
        <translation>优先级</translation>
    </message>
    <message>
        <source>协议</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>数据配置</source>
        <translation>数据配置</translation>
    </message>
    <message>
        <source>位映射</source>
        <translation>位映射</translation>
    </message>
    <message>
        <source>字节映射</source>
        <translation>字节映射</translation>
    </message>
    <message>
        <source>固定值</source>
        <translation>固定值</translation>
    </message>
</context>
<context>
    <name>PhaseSwitch</name>
    <message>
        <source>正</source>
        <translation>正</translation>
    </message>
    <message>
        <source>负</source>
        <translation>负</translation>
    </message>
</context>
<context>
    <name>PortChooser</name>
    <message>
        <source>选择遥控器所在的串口:</source>
        <translation>选择遥控器所在的串口:</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>制造商</source>
        <translation>制造商</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>USB 厂商</source>
        <translation>USB 厂商</translation>
    </message>
    <message>
        <source>USB 产品</source>
        <translation>USB 产品</translation>
    </message>
    <message>
        <source>端口名:</source>
        <translation>端口名:</translation>
    </message>
    <message>
        <source>列表中没有的端口可在此输入</source>
        <translation>列表中没有的端口可在此输入</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>连接</translation>
    </message>
</context>
<context>
    <name>PortMessages</name>
    <message>
        <source>找不到这个串口: 请检查端口名和数据线。</source>
        <translation>找不到这个串口: 请检查端口名和数据线。</translation>
    </message>
    <message>
        <source>这个串口正被另一个程序使用: 请先关闭那个程序。</source>
        <translation>这个串口正被另一个程序使用: 请先关闭那个程序。</translation>
    </message>
    <message>
        <source>没有打开这个串口的权限: 请把当前用户加入 %1 组, 然后重新登录:
%2</source>
        <translation>没有打开这个串口的权限: 请把当前用户加入 %1 组, 然后重新登录:
%2</translation>
    </message>
    <message>
        <source>这不是串口: 请选择遥控器所在的串口。</source>
        <translation>这不是串口: 请选择遥控器所在的串口。</translation>
    </message>
    <message>
        <source>端口名太长, 没有这样的串口: 请检查端口名。</source>
        <translation>端口名太长, 没有这样的串口: 请检查端口名。</translation>
    </message>
    <message>
        <source>端口名中含有换行等控制字符, 没有这样的串口: 请重新输入端口名。</source>
        <translation>端口名中含有换行等控制字符, 没有这样的串口: 请重新输入端口名。</translation>
    </message>
    <message>
        <source>文件夹 %1 是只读的。</source>
        <translation>文件夹 %1 是只读的。</translation>
    </message>
</context>
<context>
    <name>RFParaConfig</name>
    <message>
        <source>Crane Series</source>
        <translation>Crane Series</translation>
    </message>
    <message>
        <source>打开/关闭设备</source>
        <translation>打开/关闭设备</translation>
    </message>
    <message>
        <source>当前值 : [    ]</source>
        <translation>当前值 : [    ]</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>重启设备</source>
        <translation>重启设备</translation>
    </message>
    <message>
        <source>频段设置</source>
        <translation>频段设置</translation>
    </message>
    <message>
        <source>当前类型 : [    ]</source>
        <translation>当前类型 : [    ]</translation>
    </message>
    <message>
        <source>秘钥设置（十六进制输入，即0~9，A~F或a~f，长度不超过64个字符，即32个字节。必须偶数）</source>
        <translation>秘钥设置（十六进制输入，即0~9，A~F或a~f，长度不超过64个字符，即32个字节。必须偶数）</translation>
    </message>
    <message>
        <source>显示秘钥</source>
        <translation>显示秘钥</translation>
    </message>
    <message>
        <source>主从设置</source>
        <translation>主从设置</translation>
    </message>
    <message>
        <source>工作类型 : [    ]</source>
        <translation>工作类型 : [    ]</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>中心节点</source>
        <translation>中心节点</translation>
    </message>
    <message>
        <source>接入节点</source>
        <translation>接入节点</translation>
    </message>
    <message>
        <source>IP设置</source>
        <translation>IP设置</translation>
    </message>
    <message>
        <source>当前IP : [    ]</source>
        <translation>当前IP : [    ]</translation>
    </message>
    <message>
        <source>跳频设置</source>
        <translation>跳频设置</translation>
    </message>
    <message>
        <source>上下行设置</source>
        <translation>上下行设置</translation>
    </message>
    <message>
        <source>2D3U</source>
        <translation>2D3U</translation>
    </message>
    <message>
        <source>3D2U</source>
        <translation>3D2U</translation>
    </message>
    <message>
        <source>4D1U</source>
        <translation>4D1U</translation>
    </message>
    <message>
        <source>1D4U</source>
        <translation>1D4U</translation>
    </message>
    <message>
        <source>最大发射功率设置</source>
        <translation>最大发射功率设置</translation>
    </message>
    <message>
        <source>当前值(- 40 ~ 40) : [    ]</source>
        <translation>当前值(- 40 ~ 40) : [    ]</translation>
    </message>
    <message>
        <source>建链组设置</source>
        <translation>建链组设置</translation>
    </message>
    <message>
        <source>带宽设置 : </source>
        <translation>带宽设置 : </translation>
    </message>
    <message>
        <source>1.4M</source>
        <translation>1.4M</translation>
    </message>
    <message>
        <source>3M</source>
        <translation>3M</translation>
    </message>
    <message>
        <source>5M</source>
        <translation>5M</translation>
    </message>
    <message>
        <source>10M</source>
        <translation>10M</translation>
    </message>
    <message>
        <source>20M</source>
        <translation>20M</translation>
    </message>
    <message>
        <source>功率设置(- 40 ~ 40) : </source>
        <translation>功率设置(- 40 ~ 40) : </translation>
    </message>
    <message>
        <source>频点设置(24015 ~ 24814, 8060 ~ 8259, 14279 ~ 14678) : </source>
        <translation>频点设置(24015 ~ 24814, 8060 ~ 8259, 14279 ~ 14678) : </translation>
    </message>
    <message>
        <source>DSONSCAP设置</source>
        <translation>DSONSCAP设置</translation>
    </message>
    <message>
        <source>当前状态: [    ]</source>
        <translation>当前状态: [    ]</translation>
    </message>
    <message>
        <source>不支持CA和MIMO</source>
        <translation>不支持CA和MIMO</translation>
    </message>
    <message>
        <source>支持CA</source>
        <translation>支持CA</translation>
    </message>
    <message>
        <source>支持MIMO</source>
        <translation>支持MIMO</translation>
    </message>
    <message>
        <source>支持CA和MIMO</source>
        <translation>支持CA和MIMO</translation>
    </message>
    <message>
        <source>DRPR 上报日志</source>
        <translation>DRPR 上报日志</translation>
    </message>
    <message>
        <source>AT指令调试接口</source>
        <translation>AT指令调试接口</translation>
    </message>
    <message>
        <source>AT指令 : </source>
        <translation>AT指令 : </translation>
    </message>
    <message>
        <source>模块地址无效：请输入主机名、IPv4 或 IPv6 地址，可带 &quot;:端口&quot;。</source>
        <translation>模块地址无效：请输入主机名、IPv4 或 IPv6 地址，可带 &quot;:端口&quot;。</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>更新成功</translation>
    </message>
    <message>
        <source>更新失败</source>
        <translation>更新失败</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>无法访问主机</source>
        <translation>无法访问主机</translation>
    </message>
    <message>
        <source>Temperature: </source>
        <translation>Temperature: </translation>
    </message>
    <message>
        <source>当前值 : </source>
        <translation>当前值 : </translation>
    </message>
    <message>
        <source>请选择一个选项!</source>
        <translation>请选择一个选项!</translation>
    </message>
    <message>
        <source>十六进制输入，即0~9，A~F或a~f，长度不超过64个字符，即32个字节。必须偶数</source>
        <translation>十六进制输入，即0~9，A~F或a~f，长度不超过64个字符，即32个字节。必须偶数</translation>
    </message>
    <message>
        <source>当前类型 : </source>
        <translation>当前类型 : </translation>
    </message>
    <message>
        <source>工作类型 : </source>
        <translation>工作类型 : </translation>
    </message>
    <message>
        <source>当前值(- 40 ~ 40) : [ </source>
        <translation>当前值(- 40 ~ 40) : [ </translation>
    </message>
    <message>
        <source>请输入AT指令!</source>
        <translation>请输入AT指令!</translation>
    </message>
    <message>
        <source>请选择一个频段!</source>
        <translation>请选择一个频段!</translation>
    </message>
    <message>
        <source>当前状态: </source>
        <translation>当前状态: </translation>
    </message>
    <message>
        <source>当前IP: </source>
        <translation>当前IP: </translation>
    </message>
    <message>
        <source>请输入完整的IP地址!</source>
        <translation>请输入完整的IP地址!</translation>
    </message>
    <message>
        <source>请输入正确的IP地址!</source>
        <translation>请输入正确的IP地址!</translation>
    </message>
    <message>
        <source>读取：%1</source>
        <translation>读取：%1</translation>
    </message>
    <message>
        <source>打开：%1</source>
        <translation>打开：%1</translation>
    </message>
    <message>
        <source>写入：%1</source>
        <translation>写入：%1</translation>
    </message>
    <message>
        <source>连接或断开模块</source>
        <translation>连接或断开模块</translation>
    </message>
</context>
<context>
    <name>RFRadioConfig</name>
    <message>
        <source>电源控制 : </source>
        <translation>电源控制 : </translation>
    </message>
    <message>
        <source>电源物理开关控制 : </source>
        <translation>电源物理开关控制 : </translation>
    </message>
    <message>
        <source>重置地面端模块 : </source>
        <translation>重置地面端模块 : </translation>
    </message>
    <message>
        <source>重置天空端模块 : </source>
        <translation>重置天空端模块 : </translation>
    </message>
    <message>
        <source>模块参数配置 : </source>
        <translation>模块参数配置 : </translation>
    </message>
    <message>
        <source>地面端模组恢复出厂设置成功</source>
        <translation>地面端模组恢复出厂设置成功</translation>
    </message>
    <message>
        <source>天空端模块恢复出厂设置成功</source>
        <translation>天空端模块恢复出厂设置成功</translation>
    </message>
    <message>
        <source>地面端模组恢复出厂设置失败</source>
        <translation>地面端模组恢复出厂设置失败</translation>
    </message>
    <message>
        <source>天空端模块恢复出厂设置失败</source>
        <translation>天空端模块恢复出厂设置失败</translation>
    </message>
    <message>
        <source>重置图传模块</source>
        <translation>重置图传模块</translation>
    </message>
    <message>
        <source>确认要重置地面端模块吗！</source>
        <translation>确认要重置地面端模块吗！</translation>
    </message>
    <message>
        <source>确认要重置天空端模块吗！</source>
        <translation>确认要重置天空端模块吗！</translation>
    </message>
</context>
<context>
    <name>SbusConfig</name>
    <message>
        <source>通道</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>舵机相位</source>
        <translation>舵机相位</translation>
    </message>
    <message>
        <source>中点微调</source>
        <translation>中点微调</translation>
    </message>
    <message>
        <source>舵机行程量</source>
        <translation>舵机行程量</translation>
    </message>
    <message>
        <source>失控保护</source>
        <translation>失控保护</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>设置</translation>
    </message>
    <message>
        <source> To :</source>
        <translation> To :</translation>
    </message>
    <message>
        <source>CH%1:</source>
        <translation>CH%1:</translation>
    </message>
    <message>
        <source>左行程</source>
        <translation>左行程</translation>
    </message>
    <message>
        <source>右行程</source>
        <translation>右行程</translation>
    </message>
    <message>
        <source>通道映射</source>
        <translation>通道映射</translation>
    </message>
    <message>
        <source>无信号值</source>
        <translation>无信号值</translation>
    </message>
</context>
<context>
    <name>SbusHold</name>
    <message>
        <source>CH%1</source>
        <translation>CH%1</translation>
    </message>
    <message>
        <source>SBUS-1</source>
        <translation>SBUS-1</translation>
    </message>
    <message>
        <source>SBUS-2</source>
        <translation>SBUS-2</translation>
    </message>
    <message>
        <source>控制开关：</source>
        <translation>控制开关：</translation>
    </message>
    <message>
        <source>保持档位：</source>
        <translation>保持档位：</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>未连接遥控器</source>
        <translation>未连接遥控器</translation>
    </message>
    <message>
        <source>%1：未连接遥控器</source>
        <translation>%1：未连接遥控器</translation>
    </message>
    <message>
        <source>%1：正在识别遥控器...</source>
        <translation>%1：正在识别遥控器...</translation>
    </message>
    <message>
        <source>%1：遥控器无应答</source>
        <translation>%1：遥控器无应答</translation>
    </message>
    <message>
        <source>%1：遥控器已断开</source>
        <translation>%1：遥控器已断开</translation>
    </message>
    <message>
        <source>图传模块</source>
        <translation>图传模块</translation>
    </message>
    <message>
        <source>扩展输出模块</source>
        <translation>扩展输出模块</translation>
    </message>
    <message>
        <source>无模块</source>
        <translation>无模块</translation>
    </message>
    <message>
        <source>%1：已连接 %2，%3</source>
        <translation>%1：已连接 %2，%3</translation>
    </message>
    <message>
        <source>%1：%2 无应答</source>
        <translation>%1：%2 无应答</translation>
    </message>
</context>
<context>
    <name>SteeringWheel</name>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>O</source>
        <translation>O</translation>
    </message>
</context>
<context>
    <name>UnreadPages</name>
    <message>
        <source>保存配置</source>
        <translation>保存配置</translation>
    </message>
    <message>
        <source>%1 尚未从遥控器读取。</source>
        <translation>%1 尚未从遥控器读取。</translation>
    </message>
    <message>
        <source>、</source>
        <translation>、</translation>
    </message>
    <message>
        <source>先读取这些页面，还是保存程序中现有的值？</source>
        <translation>先读取这些页面，还是保存程序中现有的值？</translation>
    </message>
    <message>
        <source>先读取</source>
        <translation>先读取</translation>
    </message>
    <message>
        <source>保存现有的值</source>
        <translation>保存现有的值</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>UnwrittenEdits</name>
    <message>
        <source>未写入的修改</source>
        <translation>未写入的修改</translation>
    </message>
    <message>
        <source>%1 有未写入遥控器的修改。</source>
        <translation>%1 有未写入遥控器的修改。</translation>
    </message>
    <message>
        <source>、</source>
        <translation>、</translation>
    </message>
    <message>
        <source>先写入，放弃这些修改，还是留在此页？</source>
        <translation>先写入，放弃这些修改，还是留在此页？</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>放弃修改</source>
        <translation>放弃修改</translation>
    </message>
    <message>
        <source>留在此页</source>
        <translation>留在此页</translation>
    </message>
</context>
<context>
    <name>WriteProgress</name>
    <message>
        <source>写入配置文件</source>
        <translation>写入配置文件</translation>
    </message>
    <message>
        <source>写入中...</source>
        <translation>写入中...</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>正在写入：%1</source>
        <translation>正在写入：%1</translation>
    </message>
    <message>
        <source>正在停止...</source>
        <translation>正在停止...</translation>
    </message>
    <message>
        <source>已发送 %1 / %2 帧</source>
        <translation>已发送 %1 / %2 帧</translation>
    </message>
    <message>
        <source>读取遥控器</source>
        <translation>读取遥控器</translation>
    </message>
    <message>
        <source>读取中...</source>
        <translation>读取中...</translation>
    </message>
    <message>
        <source>正在读取：%1</source>
        <translation>正在读取：%1</translation>
    </message>
</context>
<context>
    <name>WriteReport</name>
    <message>
        <source>%1 (%2/%3 帧)</source>
        <translation>%1 (%2/%3 帧)</translation>
    </message>
    <message>
        <source>遥控器已断开, 写入中止。已发出 %1 / %2 帧。</source>
        <translation>遥控器已断开, 写入中止。已发出 %1 / %2 帧。</translation>
    </message>
    <message>
        <source>已取消写入配置文件</source>
        <translation>已取消写入配置文件</translation>
    </message>
    <message>
        <source>写入配置文件已取消。已发出 %1 / %2 帧。</source>
        <translation>写入配置文件已取消。已发出 %1 / %2 帧。</translation>
    </message>
    <message>
        <source>已全部写入:</source>
        <translation>已全部写入:</translation>
    </message>
    <message>
        <source>只写入了一部分 (遥控器上这些页新旧设置混在一起):</source>
        <translation>只写入了一部分 (遥控器上这些页新旧设置混在一起):</translation>
    </message>
    <message>
        <source>未写入:</source>
        <translation>未写入:</translation>
    </message>
</context>
<context>
    <name>canReceive</name>
    <message>
        <source>标准ID</source>
        <translation>标准ID</translation>
    </message>
    <message>
        <source>扩展ID</source>
        <translation>扩展ID</translation>
    </message>
    <message>
        <source>标识符类型</source>
        <translation>标识符类型</translation>
    </message>
    <message>
        <source>数据类型</source>
        <translation>数据类型</translation>
    </message>
    <message>
        <source>长度</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>数据</translation>
    </message>
    <message>
        <source>接收计数 : </source>
        <translation>接收计数 : </translation>
    </message>
    <message>
        <source>只显示最新的 %1 帧</source>
        <translation>只显示最新的 %1 帧</translation>
    </message>
</context>
<context>
    <name>logWidget</name>
    <message>
        <source>警告</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>请输入正确的IP地址!</source>
        <translation>请输入正确的IP地址!</translation>
    </message>
    <message>
        <source>日志文件写入失败: %1</source>
        <translation>日志文件写入失败: %1</translation>
    </message>
    <message>
        <source>连接或断开模块</source>
        <translation>连接或断开模块</translation>
    </message>
    <message>
        <source>模块没有应答</source>
        <translation>模块没有应答</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>A second instance of %1 is already running. Please close the other instance and try again.</source>
        <translation>%1 已经在运行。请先关闭另一个窗口，然后再试。</translation>
    </message>
</context>
</TS>
